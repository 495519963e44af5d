/*
 * Builds and runs the statistics dialog. The constructor lays out the controls at fixed twip
 * positions, fills the topic box from the user's bank and takes the topic to list from
 * g_nArgomento. The list is filled only after the first show: a zero-delay timer calls Riempi,
 * which passes the dialog to EseguiModale as the modal process whose Execute runs RiempiLista.
 * RiempiLista opens the statistics file, keeps the questions of the chosen topic and builds one
 * row for each question that is not excluded. A topic change or a confirmed reset calls Riempi
 * again, a header click only re-sorts, and the sort state kept in the members is applied again
 * after every refill.
 */
#include "trainer/ui/frmstatistiche.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QScreen>
#include <QTimer>
#include <QTreeWidget>

#include <array>
#include <map>
#include <exception>

#include "trainer/logic/statistiche.h"
#include "trainer/logic/statoutente.h"
#include "trainer/logic/globals.h"
#include "trainer/logic/testoqt.h"
#include "desktop/dialogservice.h"
#include "desktop/fuoco.h"
#include "trainer/ui/navigatore.h"
#include "trainer/ui/testoschermo.h"
#include "trainer/ui/titoli.h"
#include "desktop/scala.h"
#include "desktop/twips.h"

using namespace ModGlobal;
using Twips::Font;
using Twips::Posiziona;
using Twips::PosizionaAuto;
using Twips::Px;

namespace {

// Always entry 0 of the topic box, so a box index can serve unchanged as the topic number, with 0
// meaning all topics.
const QString kTutti = QStringLiteral("TUTTI GLI ARGOMENTI");
const QString kAttenzione = QStringLiteral("Attenzione!");

// One column of lvDomande; kColonne lists them in the order of the Colonna enum, so a Colonna
// value indexes both the view and this table.
struct cColonna {
    const char* sIntestazione;
    int nLarghezza; // twips
    // "a": the first click sorts ascending; anything else descending.
    const char* sTag;
};

// The size is NumColonne, so there must be exactly one entry per Colonna. The count columns are
// tagged "d", so a first click puts the highest counts on top; "E" has an empty tag, which also
// sorts descending.
constexpr std::array<cColonna, frmStatistiche::NumColonne> kColonne = {{
    {"Codice", 850, "a"},
    {"Argomento", 1300, "a"},
    {"Testo", 4600, "a"},
    {"N.Vis", 750, "d"},
    {"N.OK", 750, "d"},
    {"N.Err", 750, "d"},
    {"E", 350, ""},
}};

// Rows compare by the text of the sort column, without regard to letter
// case; the numeric columns are padded with blanks, so their text order is
// their numeric order.
class cRiga : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;

    // An item not yet in a tree compares by column 0. Worked padding: 12 becomes "    12" and 100
    // becomes "   100"; at the fourth character a blank meets '1', and the blank is lower, so 12
    // sorts first.
    bool operator<(const QTreeWidgetItem& altra) const override {
        const int c = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
        return text(c).compare(altra.text(c), Qt::CaseInsensitive) < 0;
    }
};

} // namespace

frmStatistiche::frmStatistiche(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    // The controls, and the signal connections to OnArgomento, exist before RiempiArgomenti runs;
    // only its m_bRiempimento guard stops the index changes it causes from refilling the list.
    CreaControlli();
    m_bPrimaAttivazione = true;
    // The listed topic comes from g_nArgomento, while RiempiArgomenti picks the box entry by name
    // from g_sArgomento.
    m_nArgomento = g_nArgomento;
    m_bRiempimento = false;
    RiempiArgomenti();
}

frmStatistiche::~frmStatistiche() = default;

QString frmStatistiche::NumeroAllineato(int n) {
    // rightJustified does not truncate, so a number longer than six characters is returned whole;
    // 42 gives "    42".
    return QString::number(n).rightJustified(6, QLatin1Char(' '));
}

void frmStatistiche::CreaControlli() {
    setObjectName(QStringLiteral("frmStatistiche"));
    setWindowTitle(QStringLiteral("Statistiche"));
    setFont(Twips::FontPredefinito());
    // Fixed size in twips; it is enlarged further down to make room for the Andamento strip.
    setFixedSize(Px(10020), Px(6990));

    lbArgomento = new QLabel(QStringLiteral("Statistiche dell'argomento:"), this);
    lbArgomento->setObjectName(QStringLiteral("lbArgomento"));
    PosizionaAuto(lbArgomento, 120, 210);

    cbArgomenti = new QComboBox(this);
    cbArgomenti->setObjectName(QStringLiteral("cbArgomenti"));
    cbArgomenti->setEditable(false);
    cbArgomenti->move(Px(2040), Px(150));
    // The width is fixed in twips, and the height comes from the box's own size hint so it suits
    // the font.
    cbArgomenti->resize(Px(3675), cbArgomenti->sizeHint().height());
    Titoli::Segui(cbArgomenti);
    // This also fires during the clear and the additions in RiempiArgomenti, which is why
    // OnArgomento checks m_bRiempimento.
    connect(cbArgomenti, &QComboBox::currentIndexChanged, this, &frmStatistiche::OnArgomento);

    lbSuggerimento = new QLabel(
        QStringLiteral("Cliccare sulle intestazioni delle colonne per cambiare l'ordinamento "
                       "delle righe. "),
        this);
    lbSuggerimento->setObjectName(QStringLiteral("lbSuggerimento"));
    lbSuggerimento->setWordWrap(true);
    lbSuggerimento->setFont(Font(QStringLiteral("Arial"), 9, true));
    Twips::Colori(lbSuggerimento, QColor(128, 0, 128));
    Posiziona(lbSuggerimento, 6270, 45, 3600, 495);

    lvDomande = new QTreeWidget(this);
    lvDomande->setObjectName(QStringLiteral("lvDomande"));
    lvDomande->setRootIsDecorated(false);
    lvDomande->setUniformRowHeights(true);
    lvDomande->setSelectionMode(QAbstractItemView::SingleSelection);
    lvDomande->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvDomande->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvDomande->setColumnCount(NumColonne);
    QStringList intestazioni;
    for (const cColonna& c : kColonne)
        intestazioni << QString::fromLatin1(c.sIntestazione);
    lvDomande->setHeaderLabels(intestazioni);
    for (int i = 0; i < NumColonne; ++i) {
        // kColonne is a std::array, so its index is converted to size_t.
        lvDomande->setColumnWidth(i, Px(kColonne[static_cast<std::size_t>(i)].nLarghezza));
        lvDomande->headerItem()->setTextAlignment(i, Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Sorting is done here, by the rules of the header clicks, not by the
    // view's own toggling.
    lvDomande->setSortingEnabled(false);
    lvDomande->header()->setSectionsClickable(true);
    // The indicator stays hidden until the first header click, and OnIntestazione turns it on
    // then.
    lvDomande->header()->setSortIndicatorShown(false);
    // No stretching, so every column keeps the twip width from kColonne, including the narrow "E"
    // column at the right.
    lvDomande->header()->setStretchLastSection(false);
    connect(lvDomande->header(), &QHeaderView::sectionClicked, this,
            &frmStatistiche::OnIntestazione);
    Posiziona(lvDomande, 90, 570, 9825, 5775);

    lbNB = new QLabel(QStringLiteral("NB:"), this);
    lbNB->setObjectName(QStringLiteral("lbNB"));
    lbNB->setFont(Font(QStringLiteral("MS Sans Serif"), 8.25, true, false, true));
    PosizionaAuto(lbNB, 240, 6420);

    lbNota = new QLabel(QStringLiteral("La colonna \"E\" indica le domande a cui hai risposto "
                                       "almeno una volta in maniera ERRATA."),
                        this);
    lbNota->setObjectName(QStringLiteral("lbNota"));
    lbNota->setWordWrap(true);
    lbNota->setFont(Font(QStringLiteral("Arial"), 8.25, true));
    Posiziona(lbNota, 630, 6420, 4035, 465);

    cmdAzzeraRispErrate = new QPushButton(QStringLiteral("Azzera risp. errate"), this);
    cmdAzzeraRispErrate->setObjectName(QStringLiteral("cmdAzzeraRispErrate"));
    cmdAzzeraRispErrate->setAutoDefault(false);
    Posiziona(cmdAzzeraRispErrate, 4860, 6450, 1635, 435);
    connect(cmdAzzeraRispErrate, &QPushButton::clicked, this, &frmStatistiche::OnAzzeraRispErrate);

    cmdAzzera = new QPushButton(QStringLiteral("Azzera statistiche"), this);
    cmdAzzera->setObjectName(QStringLiteral("cmdAzzera"));
    cmdAzzera->setAutoDefault(false);
    Posiziona(cmdAzzera, 6570, 6450, 1635, 435);
    connect(cmdAzzera, &QPushButton::clicked, this, &frmStatistiche::OnAzzera);

    // Esc closes the dialog through reject(), as this button does.
    cmdChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    cmdChiudi->setAutoDefault(false);
    cmdChiudi->setFont(Font(QStringLiteral("MS Sans Serif"), 8.25, true));
    Posiziona(cmdChiudi, 8280, 6450, 1635, 435);
    connect(cmdChiudi, &QPushButton::clicked, this, &QDialog::reject);

    // "Andamento" sits in a strip of 510 twips below the bottom row, under
    // "Chiudi" at its left and width, so that no control drawn above moves.
    cmdAndamento = new QPushButton(QStringLiteral("A&ndamento"), this);
    cmdAndamento->setObjectName(QStringLiteral("cmdAndamento"));
    cmdAndamento->setAutoDefault(false);
    cmdAndamento->setToolTip(
        QStringLiteral("Mostra l'andamento per argomento e per giorno (Alt+N)"));
    cmdAndamento->setAccessibleName(QStringLiteral("Andamento"));
    cmdAndamento->setAccessibleDescription(
        QStringLiteral("Apre i grafici dell'andamento: argomenti, giorni e quesiti più sbagliati"));
    Posiziona(cmdAndamento, 8280, 0, 1635, 435);
    // Placed at 6990 + 30 twips, just below the original height. With a button 435 twips high, it
    // ends at 465 of the 510-twip strip added on the next line.
    cmdAndamento->move(cmdAndamento->x(), Px(6990) + Px(30));
    setFixedSize(width(), Px(6990) + Px(510));
    // Runs on each click, with this dialog as the owner of the screen it opens.
    connect(cmdAndamento, &QPushButton::clicked, this, [this] { Navigatore().ApriAndamento(this); });

    // Only the buttons that exist at this call get the Enter handling, so the call must stay after
    // every button is created.
    InvioPremePulsanti(this);
    ImpostaTastiera();
}

void frmStatistiche::ImpostaTastiera() {
    // Enter closes like Esc; each reset has a key of its own.
    cmdChiudi->setDefault(true);
    // Each shortcut is owned by the dialog and clicks its button, so the key goes through the same
    // confirmation as the mouse. The key text in the tooltip is written in the platform's native
    // form, for example "Ctrl+E".
    const auto tasto = [this](QPushButton* b, const QKeySequence& sequenza,
                              const QString& descrizione) {
        auto* scorciatoia = new QShortcut(sequenza, this);
        connect(scorciatoia, &QShortcut::activated, b, &QPushButton::click);
        const QString sTasto = sequenza.toString(QKeySequence::NativeText);
        b->setToolTip(descrizione + QStringLiteral(" (") + sTasto + QLatin1Char(')'));
        b->setAccessibleDescription(descrizione + QStringLiteral(" (tasto ") + sTasto +
                                    QLatin1Char(')'));
    };
    tasto(cmdAzzeraRispErrate, QKeySequence(Qt::CTRL | Qt::Key_E),
          QStringLiteral("Toglie il contrassegno di risposta errata ai quesiti elencati"));
    tasto(cmdAzzera, QKeySequence(Qt::CTRL | Qt::Key_T),
          QStringLiteral("Azzera tutti i contatori dei quesiti elencati"));
    // Chiudi needs no QShortcut: Esc reaches reject() through QDialog, and Enter reaches the
    // default button set above.
    cmdChiudi->setToolTip(QStringLiteral("Chiude le statistiche (Esc o Invio)"));
    cmdChiudi->setAccessibleDescription(QStringLiteral("Chiude le statistiche (tasto Esc o Invio)"));

    setAccessibleName(QStringLiteral("Statistiche"));
    cbArgomenti->setAccessibleName(QStringLiteral("Argomento delle statistiche"));
    lvDomande->setAccessibleName(QStringLiteral("Elenco dei quesiti"));
    lvDomande->header()->setAccessibleName(
        QStringLiteral("Intestazioni delle colonne: un clic cambia l'ordinamento"));
    lvDomande->setAccessibleDescription(
        QStringLiteral("Per ogni quesito: codice, argomento, testo, visualizzazioni, risposte "
                       "esatte, risposte errate e contrassegno di risposta errata"));
}

void frmStatistiche::RiempiArgomenti() {
    // Stays true across every index change below, so none of them calls OnArgomento.
    m_bRiempimento = true;
    cbArgomenti->clear();
    static const cDocumento kVuoto;
    const cDocumento* pBanco = ModStatoUtente::StatoUtente().Banco();
    // With no bank, an empty document stands in, and the box then holds only kTutti.
    const cDocumento& doc = pBanco != nullptr ? *pBanco : kVuoto;
    Titoli::Aggiungi(cbArgomenti, kTutti);
    // Without a name match the selection stays on "all topics".
    cbArgomenti->setCurrentIndex(0);
    // Topics are added only when there are at least two; with a single topic, "all topics" already
    // lists exactly its questions.
    if (doc.Argomenti().Count() >= 2) {
        for (const ArgomentoPtr& a : doc.Argomenti()) {
            Titoli::Aggiungi(cbArgomenti, Testo::Qs(a->Descrizione));
            // The name comparison ignores letter case; every match moves the selection, so the
            // last matching entry wins.
            if (Testo::UgualiSenzaMaiuscole(a->Descrizione, g_sArgomento))
                cbArgomenti->setCurrentIndex(cbArgomenti->count() - 1);
        }
    }
    m_bRiempimento = false;
}

void frmStatistiche::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Later shows, for example after the window is restored, neither scale the window nor refill
    // the list again.
    if (!m_bPrimaAttivazione)
        return;
    m_bPrimaAttivazione = false;
    // Smaller than drawn on a screen too small for it; centred either way.
    Scala::AdattaAlloSchermo(this);
    // After the window is on screen, so that the strip opens over it.
    QTimer::singleShot(0, this, &frmStatistiche::Riempi);
}

void frmStatistiche::Riempi() {
    // Used both for the first fill and for every refill after a topic change or a reset.
    EseguiModale(*this, this);
}

void frmStatistiche::RiempiLista() {
    // The file is only opened, never created: a missing one lists zeros.
    m_oStatistiche = std::make_unique<ModStatistiche::cStatisticheBanca>();
    // When Apri fails, ok stays false, every row shows the default record, and AggiornaRecord
    // later finds no open file.
    const bool ok = m_oStatistiche->Apri();

    // The bank as the owner of the user's state keeps it.
    static const cDocumento kVuoto;
    m_oDocumento = ModStatoUtente::StatoUtente().Banco();
    // The fallback keeps m_oDocumento non-null for every later use.
    if (m_oDocumento == nullptr)
        m_oDocumento = &kVuoto;
    // Every question of the bank at first; it is narrowed to one topic below when one is chosen.
    m_oQuesiti = m_oDocumento->Quesiti();

    // Below 1 covers box index 0, and also g_nArgomento being 0 at construction.
    if (m_nArgomento < 1) {
        setWindowTitle(QStringLiteral("Statistiche di tutti gli argomenti"));
    } else {
        // A topic the bank no longer has lists nothing.
        const ArgomentoPtr argomento = m_oDocumento->Argomenti().SafeItem(m_nArgomento);
        m_oQuesiti = argomento ? m_oQuesiti.FilterByArgomento(argomento) : cQuesiti();
        // A title bar shows one line; a very long title is cut to the window.
        const QString sTitolo = argomento ? Testo::Qs(argomento->Descrizione) : QString();
        setWindowTitle(QStringLiteral("Statistiche dell'argomento:  ") +
                       Titoli::Eliso(sTitolo, font(), width()));
    }

    // One text and tooltip per topic, shared by its rows.
    struct cCellaArgomento {
        QString sTesto;
        QString sSuggerimento;
    };
    // Keyed by topic pointer, so each topic's text is converted and measured only once per fill;
    // questions with no topic all share the null key.
    std::map<const cArgomento*, cCellaArgomento> celle;
    const auto cellaArgomento = [&celle, this](const cQuesito& q) -> const cCellaArgomento& {
        // bNuova is true only the first time a topic is met in this fill.
        const auto [it, bNuova] = celle.try_emplace(q.Argomento().get());
        // A question with no topic keeps an empty cell and no tooltip.
        if (bNuova && q.Argomento()) {
            it->second.sTesto = Testo::Qs(q.Argomento()->Descrizione);
            const int nColonna = lvDomande->columnWidth(ColArgomento);
            // The tooltip is added only when the topic is wider, in pixels of the list's font,
            // than its column, that is when the cell cannot show it whole.
            if (QFontMetrics(lvDomande->font()).horizontalAdvance(it->second.sTesto) > nColonna)
                it->second.sSuggerimento = TestoSchermo::SuggerimentoTitolo(it->second.sTesto);
        }
        return it->second;
    };

    // Rows go in unsorted and unpainted; one sort at the end.
    lvDomande->setUpdatesEnabled(false);
    // clear() deletes the rows of the previous fill.
    lvDomande->clear();
    QList<QTreeWidgetItem*> righe;
    righe.reserve(m_oQuesiti.Count());
    for (const QuesitoPtr& q : m_oQuesiti) {
        // Excluded questions get no row but stay in m_oQuesiti, so a reset still reaches them.
        if (q->Escluso())
            continue;
        cRecordSpec r;
        // When the file did not open, r keeps its default, zero counts.
        if (ok) {
            try {
                r = m_oStatistiche->Leggi(q->Codice);
            } catch (const std::exception&) {
                r = cRecordSpec(); // an unreadable record shows as no statistics
            }
        }
        // cRiga, so that sorting uses its case-blind text comparison.
        auto* riga = new cRiga();
        // The code column shows IDGazzetta, while the statistics records are read by Codice.
        riga->setText(ColCodice, NumeroAllineato(q->IDGazzetta));
        const cCellaArgomento& argomento = cellaArgomento(*q);
        riga->setText(ColArgomento, argomento.sTesto);
        riga->setToolTip(ColArgomento, argomento.sSuggerimento);
        // As the test window shows it (markup converted, lower-case option
        // applied), on one line; the tooltip keeps its line breaks.
        const QString sTesto = TestoSchermo::PerSchermo(q->VisualDescrizione(g_bLowerCase));
        riga->setText(ColTesto, sTesto.simplified());
        riga->setToolTip(ColTesto, TestoSchermo::Suggerimento(sTesto));
        riga->setText(ColVis, NumeroAllineato(r.nVisualizzate));
        riga->setText(ColOk, NumeroAllineato(r.nEsatte));
        riga->setText(ColErr, NumeroAllineato(r.nSbagliate));
        // Only the value 2 shows the mark; any other value leaves the cell blank.
        riga->setText(ColE, r.bnUltimoEsito == 2 ? QStringLiteral("X") : QString());
        righe.append(riga);
    }
    // All rows are inserted in one call instead of one at a time.
    lvDomande->addTopLevelItems(righe);
    // The sort is applied again only once a header has been clicked; until then rows keep the
    // order of m_oQuesiti.
    if (m_bOrdinato)
        lvDomande->sortItems(m_nColonnaOrdine, m_ordine);
    lvDomande->setUpdatesEnabled(true);
}

void frmStatistiche::OnArgomento(int indice) {
    // The index is -1 while the box is empty, during its clear.
    if (m_bRiempimento || indice < 0)
        return;
    // The box index is taken as the topic number, 0 being all topics; the sort state is kept
    // across the refill.
    m_nArgomento = indice;
    Riempi();
}

void frmStatistiche::OnIntestazione(int colonna) {
    if (colonna < 0 || colonna >= NumColonne)
        return;
    // -1 when the list is not yet sorted, so a first click never just reverses an order.
    const int corrente = m_bOrdinato ? m_nColonnaOrdine : -1;
    if (colonna == corrente) {
        // Example: a first click on N.Err sorts descending, a second click on it ascending, and a
        // click on Codice then starts ascending again because of its "a" tag.
        m_ordine = m_ordine == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    } else {
        const bool bAscendente =
            QByteArray(kColonne[static_cast<std::size_t>(colonna)].sTag).contains('a');
        m_ordine = bAscendente ? Qt::AscendingOrder : Qt::DescendingOrder;
        m_nColonnaOrdine = colonna;
        m_bOrdinato = true;
    }
    lvDomande->header()->setSortIndicatorShown(true);
    lvDomande->sortItems(m_nColonnaOrdine, m_ordine);
}

bool frmStatistiche::Conferma(const QString& sDomanda) {
    // True only for a Si answer; No is passed as the default answer.
    return DialogService().Chiedi(this, sDomanda, kAttenzione, Icona::Avviso, Pulsanti::SiNo,
                                  Risposta::No) == Risposta::Si;
}

void frmStatistiche::AggiornaRecord(
    const std::function<void(ModStatistiche::cStatisticheBanca&, int)>& aggiorna) {
    // A missing statistics file has nothing to reset.
    if (!m_oStatistiche || !m_oStatistiche->Aperto())
        return;
    // A single try around the whole loop: the first exception stops it, so the remaining questions
    // are not updated, and the error is reported once.
    try {
        // Every question of the topic, also the cancelled ones not listed.
        for (const QuesitoPtr& q : m_oQuesiti)
            aggiorna(*m_oStatistiche, q->Codice);
    } catch (const std::exception& e) {
        DialogService().Avvisa(this,
                               QStringLiteral("Impossibile aggiornare le statistiche: ") +
                                   Testo::DescriviEccezione(e) + QLatin1Char('.'),
                               kAttenzione, Icona::Errore);
    }
}

void frmStatistiche::OnAzzera() {
    // The name of the topic listed now: the reset applies to its questions.
    if (!Conferma(QStringLiteral("Vuoi davvero azzerare tutte le statistiche di ") +
                  cbArgomenti->currentText() + QLatin1Char('?')))
        return;
    // Runs on every question of the listed topic, including the excluded ones.
    AggiornaRecord([](ModStatistiche::cStatisticheBanca& s, int nCodice) { s.Azzera(nCodice); });
    // Reads the records again so the new counts show; this runs even when nothing could be reset.
    Riempi();
}

void frmStatistiche::OnAzzeraRispErrate() {
    if (!Conferma(QStringLiteral("Vuoi davvero azzerare l'elenco delle domande a cui hai "
                                 "risposto in maniera errata di ") +
                  cbArgomenti->currentText() + QLatin1Char('?')))
        return;
    // Runs on every question of the listed topic; only the mark is cleared, by TogliContrassegno.
    AggiornaRecord(
        [](ModStatistiche::cStatisticheBanca& s, int nCodice) { s.TogliContrassegno(nCodice); });
    // Reads the records again so that the "E" column reflects the cleared marks.
    Riempi();
}

void Finestre::ApriStatistiche(QWidget* owner) {
    // The dialog lives on the stack inside the callable; exec() returns when it closes, and the
    // dialog is destroyed at the end of the callable.
    FinestraModale([owner] {
        frmStatistiche finestra(owner);
        finestra.exec();
    });
}
