/*
 * Builds the preview dialog for a PDF import. A summary line sits on top. Below it, a splitter
 * holds the import report on one side and, on the other, the first kPrimiQuesiti questions
 * rendered as HTML. A form underneath lets the user set the bank name and the exam size and
 * length. The exam values come from the PDF only when it gives both a positive count and positive
 * minutes; otherwise built-in defaults are used, with the count capped at the number of questions
 * found. Each edit of the name refreshes the shown file name and enables "Installa" only for a
 * non-blank name. "Installa" hands Scelta() to the caller's callback and closes with accept only
 * when that returns true.
 */
#include "trainer/ui/frmimporta.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

#include "desktop/scala.h"
#include "trainer/ui/runner_logic.h"

namespace {

// The answers of the built-in exam, offered when the PDF states none.
constexpr int kEsameNormale = 70;
// Used for the minutes only when the PDF does not give both exam figures, even if it gives one of
// them.
constexpr int kMinutiNormali = 45;

// Escapes the text, then turns each newline into a line break, so a question over several lines
// keeps its breaks in the rich-text browser; for example "a<b\nc" becomes "a&lt;b<br>c".
QString Html(const QString& s) {
    QString h = s.toHtmlEscaped();
    h.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return h;
}

// The first questions as the test window shows them: number, topic and
// difficulty above the text, the answers with their letters, the right one
// in bold with a tick.
QString HtmlQuesiti(const std::vector<ModImportaPdf::cQuesitoMostrato>& quesiti) {
    // Builds one HTML block per question: a header paragraph, then an indented paragraph with the
    // answers, then a horizontal rule.
    QString h;
    for (const auto& q : quesiti) {
        // The topic and the difficulty are each added after a dash only when their text is not
        // empty, so a question without them shows just "N. 12".
        h += QStringLiteral("<p><b>N. %1</b>").arg(q.nNumero);
        if (!q.sArgomento.isEmpty())
            h += QStringLiteral(" \u2013 ") + Html(q.sArgomento);
        // Uses the same difficulty text as the test window, so the preview labels match what the
        // user will see there.
        const QString sDiff = ModRunner::Difficolta(q.nDifficolta).sTesto;
        if (!sDiff.isEmpty())
            h += QStringLiteral(" \u2013 ") + Html(sDiff);
        h += QStringLiteral("<br>") + Html(q.sTesto) + QStringLiteral("</p><p style=\"margin-left:12px\">");
        // k is 0-based, so the letter is 'A' + k: k = 0 gives "A) ", and k = 2 gives "C) ".
        for (int k = 0; k < q.risposte.size(); ++k) {
            const QString riga = QStringLiteral("%1) ").arg(QChar(u'A' + k)) + Html(q.risposte[k]);
            // nEsatta is 1-based: nEsatta = 2 bolds and ticks the answer with k = 1, shown as
            // "B)". A value of 0, or one past the last answer, marks none.
            if (k + 1 == q.nEsatta)
                h += QStringLiteral("<b style=\"color:#006400\">") + riga +
                     QStringLiteral(" \u2714 (esatta)</b><br>");
            else
                h += riga + QStringLiteral("<br>");
        }
        // Closes the indented answer paragraph opened in the header line; the rule separates this
        // question from the next.
        h += QStringLiteral("</p><hr>");
    }
    return h;
}

} // namespace

// The window flags add a maximise button, so the side-by-side columns can be given the whole
// screen.
frmAnteprimaImport::frmAnteprimaImport(const ModImporta::cRisultato& r, const QString& sNomeProposto,
                                       std::function<bool(const cSceltaImport&)> installa, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_installa(std::move(installa)) {
    setObjectName(QStringLiteral("frmAnteprimaImport"));
    setWindowTitle(QStringLiteral("Importa da PDF \u2013 anteprima"));
    setAccessibleName(windowTitle());

    // Also sets the upper limit of the exam spin box below, so it is kept as an int.
    const int nQuesiti = static_cast<int>(r.domande.size());
    lbRiepilogo = new QLabel(
        QStringLiteral("Trovati %1 quesiti in %2 argomenti, %3 risposte per quesito. Controllare il "
                       "rapporto e i primi quesiti; poi scegliere nome ed esame e premere \"Installa\".")
            .arg(nQuesiti)
            .arg(r.argomenti.size())
            .arg(r.nRisposte),
        this);
    lbRiepilogo->setObjectName(QStringLiteral("lbRiepilogo"));
    lbRiepilogo->setWordWrap(true);
    lbNota = new QLabel(this);
    lbNota->setObjectName(QStringLiteral("lbNota"));
    lbNota->setWordWrap(true);
    lbNota->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Stays hidden until ImpostaNota is given a non-empty text.
    lbNota->hide();

    txtRapporto = new QPlainTextEdit(this);
    txtRapporto->setObjectName(QStringLiteral("txtRapporto"));
    txtRapporto->setAccessibleName(QStringLiteral("Rapporto dell'importazione"));
    txtRapporto->setReadOnly(true);
    txtRapporto->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The report is read-only plain text that wraps at the widget's width, so long lines need no
    // horizontal scrolling.
    txtRapporto->setPlainText(ModImportaPdf::Rapporto(r));

    txtQuesiti = new QTextBrowser(this);
    txtQuesiti->setObjectName(QStringLiteral("txtQuesiti"));
    txtQuesiti->setAccessibleName(QStringLiteral("Primi quesiti come nel test"));
    // With link opening off, clicking a link in the rendered question text does not make the
    // browser navigate away from the preview.
    txtQuesiti->setOpenLinks(false);
    txtQuesiti->setHtml(HtmlQuesiti(ModImportaPdf::PrimiQuesiti(r.sBanco, kPrimiQuesiti)));

    auto* colRapporto = new QWidget(this);
    auto* lr = new QVBoxLayout(colRapporto);
    lr->setContentsMargins(0, 0, 0, 0);
    auto* titRapporto = new QLabel(QStringLiteral("&Rapporto"), colRapporto);
    // The buddy makes Alt+R move the focus to the report; Alt+P does the same for the questions.
    titRapporto->setBuddy(txtRapporto);
    lr->addWidget(titRapporto);
    lr->addWidget(txtRapporto, 1);
    auto* colQuesiti = new QWidget(this);
    auto* lq = new QVBoxLayout(colQuesiti);
    lq->setContentsMargins(0, 0, 0, 0);
    auto* titQuesiti = new QLabel(QStringLiteral("&Primi quesiti (la risposta esatta \u00e8 in grassetto)"),
                                  colQuesiti);
    titQuesiti->setBuddy(txtQuesiti);
    lq->addWidget(titQuesiti);
    lq->addWidget(txtQuesiti, 1);
    auto* divisore = new QSplitter(Qt::Horizontal, this);
    // Neither column can be dragged down to nothing. Equal stretch factors share any extra width
    // evenly between the report and the questions.
    divisore->setChildrenCollapsible(false);
    divisore->addWidget(colRapporto);
    divisore->addWidget(colQuesiti);
    divisore->setStretchFactor(0, 1);
    divisore->setStretchFactor(1, 1);

    txtNome = new QLineEdit(sNomeProposto, this);
    txtNome->setObjectName(QStringLiteral("txtNome"));
    txtNome->setAccessibleName(QStringLiteral("Nome della banca"));
    txtNome->setMaxLength(200);
    // Both figures must be positive. A PDF that states a question count but no minutes falls back
    // to the defaults for both, and the note beside them says so.
    const bool bEsameDalPdf = r.nEsame > 0 && r.nMinuti > 0;
    spnEsame = new QSpinBox(this);
    spnEsame->setObjectName(QStringLiteral("spnEsame"));
    spnEsame->setAccessibleName(QStringLiteral("Quesiti dell'esame"));
    // The upper limit is the question count clamped to 1..1000: 0 questions gives a range of 1..1,
    // and 2000 questions gives 1..1000.
    spnEsame->setRange(1, std::clamp(nQuesiti, 1, 1000));
    // Without PDF figures the count is the smaller of 70 and the questions found: 40 questions
    // give 40, and 120 give 70. With 0 questions the spin box clamps the value up to 1.
    spnEsame->setValue(bEsameDalPdf ? r.nEsame : std::min(kEsameNormale, nQuesiti));
    spnMinuti = new QSpinBox(this);
    spnMinuti->setObjectName(QStringLiteral("spnMinuti"));
    spnMinuti->setAccessibleName(QStringLiteral("Minuti dell'esame"));
    // At most 1440 minutes, which is one day.
    spnMinuti->setRange(1, 1440);
    spnMinuti->setValue(bEsameDalPdf ? r.nMinuti : kMinutiNormali);
    auto* esame = new QHBoxLayout;
    esame->addWidget(spnEsame);
    auto* lbMinuti = new QLabel(QStringLiteral("quesiti in"), this);
    esame->addWidget(lbMinuti);
    esame->addWidget(spnMinuti);
    esame->addWidget(new QLabel(QStringLiteral("minuti"), this));
    auto* lbDa = new QLabel(bEsameDalPdf ? QStringLiteral("(come indicato nel PDF)")
                                         : QStringLiteral("(il PDF non lo indica: valori proposti)"),
                            this);
    lbDa->setObjectName(QStringLiteral("lbEsameDa"));
    esame->addWidget(lbDa);
    esame->addStretch(1);
    lbFile = new QLabel(this);
    lbFile->setObjectName(QStringLiteral("lbFile"));
    auto* modulo = new QFormLayout;
    auto* etNome = new QLabel(QStringLiteral("&Nome della banca:"), this);
    etNome->setBuddy(txtNome);
    modulo->addRow(etNome, txtNome);
    auto* etEsame = new QLabel(QStringLiteral("&Esame:"), this);
    etEsame->setBuddy(spnEsame);
    modulo->addRow(etEsame, esame);
    modulo->addRow(QStringLiteral("File:"), lbFile);
    // Every keystroke in the name recomputes the file name and the enabled state of "Installa".
    connect(txtNome, &QLineEdit::textChanged, this, [this] { AggiornaFile(); });

    cmdInstalla = new QPushButton(QStringLiteral("&Installa"), this);
    cmdInstalla->setObjectName(QStringLiteral("cmdInstallaImport"));
    cmdInstalla->setToolTip(QStringLiteral("Installa i quesiti come banca dati accanto alle altre"));
    // Enter triggers "Installa". "Annulla" is kept from becoming the default when it has the
    // focus, so Enter never cancels by accident.
    cmdInstalla->setDefault(true);
    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnullaImport"));
    cmdAnnulla->setToolTip(QStringLiteral("Chiude l'anteprima senza installare nulla"));
    cmdAnnulla->setAutoDefault(false);
    connect(cmdInstalla, &QPushButton::clicked, this, [this] { Installa(); });
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdInstalla);
    pulsanti->addWidget(cmdAnnulla);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbRiepilogo);
    layout->addWidget(lbNota);
    layout->addWidget(divisore, 1);
    layout->addLayout(modulo);
    layout->addLayout(pulsanti);

    // Run once here so that the file line and the enabled state of "Installa" already reflect the
    // proposed name before any edit.
    AggiornaFile();
    // Room for report and questions side by side without outgrowing a small
    // screen (1024 x 600).
    resize(fontMetrics().averageCharWidth() * 120, fontMetrics().height() * 30);
}

frmAnteprimaImport::~frmAnteprimaImport() = default;

void frmAnteprimaImport::showEvent(QShowEvent* e) {
    Scala::EntroLoSchermo(this);
    QDialog::showEvent(e);
}

cSceltaImport frmAnteprimaImport::Scelta() const {
    // The name is simplified: leading and trailing blanks are dropped and inner runs of whitespace
    // collapse to one space, so "  Banca   A " becomes "Banca A".
    return {txtNome->text().simplified(), spnEsame->value(), spnMinuti->value()};
}

void frmAnteprimaImport::ImpostaNota(const QString& sNota) {
    lbNota->setText(sNota);
    // An empty note hides the label, so no blank line stays under the summary.
    lbNota->setVisible(!sNota.isEmpty());
}

void frmAnteprimaImport::AggiornaFile() {
    const bool bNome = !txtNome->text().simplified().isEmpty();
    // The file name shown is derived from the text as typed. A blank name shows a prompt instead
    // and disables "Installa".
    lbFile->setText(bNome ? QString::fromStdString(ModImportaPdf::FileDaNomeLibero(txtNome->text()))
                          : QStringLiteral("(scrivere un nome)"));
    cmdInstalla->setEnabled(bNome);
}

void frmAnteprimaImport::Installa() {
    // Repeats the blank-name check, so the callback never receives an empty name, whatever path
    // led here.
    if (txtNome->text().simplified().isEmpty())
        return;
    // An empty callback, or one that returns false, leaves the preview open with the choices
    // intact for another try.
    if (m_installa && m_installa(Scelta()))
        accept();
}
