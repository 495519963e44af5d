/*
 * Shows message boxes, file and folder pickers and a text prompt through one process-wide service.
 * DialogService() returns the instance installed with ImpostaDialogService, or else a static
 * Qt-backed cDialogServiceQt. That class builds Qt dialogs, turns the Icona, Pulsanti and Risposta
 * enums into Qt values, and reads the answer back from a property stored on each button. Its file
 * dialogs and text prompt are fitted to the screen when shown. cDialogServiceFinto installs itself
 * when constructed, records each call in Richieste, and answers from FIFO queues; when a queue is
 * empty it returns the default or an empty value.
 */
#include "desktop/dialogservice.h"

#include "desktop/scala.h"

#include <QEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QVariant>

namespace {

// The override returned by DialogService(); null means the built-in Qt service is used.
// cDialogServiceFinto's destructor clears it only while it still points at that instance.
IDialogService* s_servizio = nullptr;

// Nessuna and any value outside the enum fall through to NoIcon.
QMessageBox::Icon IconaQt(Icona i) {
    switch (i) {
    case Icona::Informazione:
        return QMessageBox::Information;
    case Icona::Avviso:
        return QMessageBox::Warning;
    case Icona::Errore:
        return QMessageBox::Critical;
    case Icona::Domanda:
        return QMessageBox::Question;
    case Icona::Nessuna:
        break;
    }
    return QMessageBox::NoIcon;
}

// Name of the dynamic property set on each message-box button, holding its Risposta as an int so
// that RispostaDi can turn the clicked button back into an answer.
constexpr char kRisposta[] = "zel7Risposta";

// With bTastiAccesso, the ampersand marks an access key for Sì and No, e.g. "&Sì" shows Sì with S
// as the key; Ok and Annulla never get one. Values outside the enum give an empty caption.
QString TestoPulsante(Risposta r, bool bTastiAccesso) {
    switch (r) {
    case Risposta::Ok:
        return QStringLiteral("OK");
    case Risposta::Annulla:
        return QStringLiteral("Annulla");
    case Risposta::Si:
        return bTastiAccesso ? QStringLiteral("&S\u00ec") : QStringLiteral("S\u00ec");
    case Risposta::No:
        return bTastiAccesso ? QStringLiteral("&No") : QStringLiteral("No");
    }
    return {};
}

// Buttons are added to the box in this order; a value outside the enum gives a single Ok.
QList<Risposta> Elenco(Pulsanti p) {
    switch (p) {
    case Pulsanti::Ok:
        return {Risposta::Ok};
    case Pulsanti::OkAnnulla:
        return {Risposta::Ok, Risposta::Annulla};
    case Pulsanti::SiNo:
        return {Risposta::Si, Risposta::No};
    case Pulsanti::SiNoAnnulla:
        return {Risposta::Si, Risposta::No, Risposta::Annulla};
    }
    return {Risposta::Ok};
}

QMessageBox::ButtonRole Ruolo(Risposta r) {
    switch (r) {
    case Risposta::Ok:
        return QMessageBox::AcceptRole;
    case Risposta::Si:
        return QMessageBox::YesRole;
    case Risposta::No:
        return QMessageBox::NoRole;
    case Risposta::Annulla:
        return QMessageBox::RejectRole;
    }
    return QMessageBox::AcceptRole;
}

// What a box answers when it is closed without a button.
Risposta Fuga(Pulsanti p) {
    // Prefers Annulla, then No, then Ok: a closed SiNo box counts as No, a SiNoAnnulla box as
    // Annulla, and an Ok or OkAnnulla box as Annulla or Ok accordingly.
    const QList<Risposta> l = Elenco(p);
    if (l.contains(Risposta::Annulla))
        return Risposta::Annulla;
    if (l.contains(Risposta::No))
        return Risposta::No;
    return Risposta::Ok;
}

// The "\r\n" pair must be replaced before the lone '\r', or each Windows line break would become
// two breaks.
QString NormalizzaRighe(QString testo) {
    testo.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    testo.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return testo;
}

// File dialogs open at a size of their own; on a small screen at 200 %
// that runs past the bottom. Fitted when they are shown.
class cEntroLoSchermo : public QObject {
public:
    using QObject::QObject;

protected:
    // Returning false lets every event, Show included, go on to the dialog, so the filter only
    // adds the fitting step.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            Scala::EntroLoSchermo(static_cast<QWidget*>(watched));
        return false;
    }
};

} // namespace

// The static is built on the first call even while an override is installed, and it is returned
// whenever no override is set.
IDialogService& DialogService() {
    static cDialogServiceQt qt;
    return s_servizio != nullptr ? *s_servizio : qt;
}

// Takes no ownership; passing nullptr restores the Qt service.
void ImpostaDialogService(IDialogService* servizio) {
    s_servizio = servizio;
}

// A single Ok button, whose answer is discarded.
void IDialogService::Avvisa(QWidget* parent, const QString& testo, const QString& titolo,
                            Icona icona) {
    Messaggio(parent, cMessaggio{testo, titolo, icona, Pulsanti::Ok, Risposta::Ok});
}

Risposta IDialogService::Chiedi(QWidget* parent, const QString& testo, const QString& titolo,
                                Icona icona, Pulsanti pulsanti, Risposta predefinito) {
    return Messaggio(parent, cMessaggio{testo, titolo, icona, pulsanti, predefinito});
}

// Turns "Testo|*.txt; *.log|Tutti|*" into Qt's "Testo (*.txt *.log);;Tutti (*)": parts are read in
// description/pattern pairs, and the patterns are split on ';', trimmed and joined with spaces.
QString FiltroQt(const QString& filtro) {
    const QStringList parti = filtro.split(QLatin1Char('|'));
    QStringList voci;
    // i + 1 < size keeps a pattern part present for each pair; in "Testo|*.txt|Extra" the lone
    // trailing "Extra" is dropped.
    for (qsizetype i = 0; i + 1 < parti.size(); i += 2) {
        const QString descrizione = parti[i].trimmed();
        QStringList modelli = parti[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& m : modelli)
            m = m.trimmed();
        // A pair such as "|" with neither description nor patterns adds no entry, so no empty ";;"
        // item appears.
        if (descrizione.isEmpty() && modelli.isEmpty())
            continue;
        const QString elenco = modelli.join(QLatin1Char(' '));
        // Qt reads the patterns from the brackets of the text it shows.
        if (descrizione.contains(QLatin1Char('(')) && descrizione.endsWith(QLatin1Char(')')))
            voci << descrizione;
        else
            voci << QStringLiteral("%1 (%2)").arg(descrizione, elenco);
    }
    return voci.join(QLatin1String(";;"));
}

// The box is returned unshown and owned by the caller. Plain-text format shows any markup in
// sTesto literally.
std::unique_ptr<QMessageBox> cDialogServiceQt::CreaBox(QWidget* parent, const cMessaggio& m) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(IconaQt(m.icona));
    box->setWindowTitle(m.sTitolo);
    box->setText(NormalizzaRighe(m.sTesto));
    box->setTextFormat(Qt::PlainText);
    for (Risposta r : Elenco(m.pulsanti)) {
        QPushButton* b = box->addButton(TestoPulsante(r, m.bTastiAccesso), Ruolo(r));
        b->setProperty(kRisposta, static_cast<int>(r));
        // If predefinito is not among the buttons, e.g. No with OkAnnulla, no default button is
        // set here.
        if (r == m.predefinito)
            box->setDefaultButton(b);
    }
    return box;
}

// Gives nullopt for a null button or one without the kRisposta property, i.e. any button not added
// by CreaBox.
std::optional<Risposta> cDialogServiceQt::RispostaDi(const QAbstractButton* pulsante) {
    const QVariant v = pulsante != nullptr ? pulsante->property(kRisposta) : QVariant();
    if (!v.isValid())
        return std::nullopt;
    return static_cast<Risposta>(v.toInt());
}

Risposta cDialogServiceQt::Messaggio(QWidget* parent, const cMessaggio& m) {
    const auto box = CreaBox(parent, m);
    box->exec();
    // When no tagged button was clicked, the answer comes from Fuga, e.g. No for a SiNo box.
    return RispostaDi(box->clickedButton()).value_or(Fuga(m.pulsanti));
}

QString cDialogServiceQt::ApriFile(QWidget* parent, const cRichiestaFile& r) {
    QFileDialog dlg(parent, r.sTitolo, r.sCartella, FiltroQt(r.sFiltro));
    // The filter lives on the stack only while exec runs; it is destroyed before dlg, and Qt drops
    // a destroyed event filter from the objects it watched.
    cEntroLoSchermo adatta;
    dlg.installEventFilter(&adatta);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    if (!r.sNomeFile.isEmpty())
        dlg.selectFile(r.sNomeFile);
    // Cancelling, or accepting with nothing selected, gives an empty string.
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

QStringList cDialogServiceQt::ApriFileMultipli(QWidget* parent, const cRichiestaFile& r) {
    QFileDialog dlg(parent, r.sTitolo, r.sCartella, FiltroQt(r.sFiltro));
    cEntroLoSchermo adatta;
    dlg.installEventFilter(&adatta);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFiles);
    if (dlg.exec() != QDialog::Accepted)
        return {};
    return dlg.selectedFiles();
}

QString cDialogServiceQt::ScegliCartella(QWidget* parent, const cRichiestaFile& r) {
    // No name filter is passed, since ShowDirsOnly lists folders only.
    QFileDialog dlg(parent, r.sTitolo, r.sCartella);
    cEntroLoSchermo adatta;
    dlg.installEventFilter(&adatta);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly, true);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

std::optional<QString> cDialogServiceQt::ChiediTesto(QWidget* parent, const QString& titolo,
                                                     const QString& etichetta,
                                                     const QString& predefinito) {
    QInputDialog dlg(parent);
    cEntroLoSchermo adatta;
    dlg.installEventFilter(&adatta);
    dlg.setWindowTitle(titolo);
    dlg.setLabelText(etichetta);
    dlg.setTextValue(predefinito);
    dlg.setOkButtonText(QStringLiteral("OK"));
    // Both captions are set explicitly so the buttons match the Italian captions used by the
    // message boxes.
    dlg.setCancelButtonText(QStringLiteral("Annulla"));
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}

QString cDialogServiceQt::SalvaFile(QWidget* parent, const cRichiestaFile& r) {
    QFileDialog dlg(parent, r.sTitolo, r.sCartella, FiltroQt(r.sFiltro));
    cEntroLoSchermo adatta;
    dlg.installEventFilter(&adatta);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // No overwrite confirmation is shown, so choosing an existing file returns it without asking,
    // and the empty default suffix returns the name as typed.
    dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    dlg.setDefaultSuffix(QString());
    if (!r.sNomeFile.isEmpty())
        dlg.selectFile(r.sNomeFile);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

// Constructing one installs it globally, replacing any previously installed service.
cDialogServiceFinto::cDialogServiceFinto() {
    ImpostaDialogService(this);
}

// Clears the global only if this instance is still installed, so destroying a replaced older
// instance leaves a newer one in place.
cDialogServiceFinto::~cDialogServiceFinto() {
    if (s_servizio == this)
        ImpostaDialogService(nullptr);
}

// Every message is recorded and passed to AllaDomanda before an answer is taken. Queued answers
// are used in FIFO order; with none left, the box answers predefinito, e.g. Chiedi with
// predefinito No returns No.
Risposta cDialogServiceFinto::Messaggio(QWidget* parent, const cMessaggio& messaggio) {
    cRichiesta r;
    r.tipo = Tipo::Messaggio;
    r.messaggio = messaggio;
    r.parent = parent;
    Richieste.append(r);
    if (AllaDomanda)
        AllaDomanda(messaggio);
    if (m_risposte.empty())
        return messaggio.predefinito;
    const Risposta risposta = m_risposte.front();
    m_risposte.pop_front();
    return risposta;
}

// ApriFile and SalvaFile draw from the same m_file queue, so a queued name goes to whichever of
// them is called first.
QString cDialogServiceFinto::ApriFile(QWidget* parent, const cRichiestaFile& richiesta) {
    Richieste.append(cRichiesta{Tipo::ApriFile, {}, richiesta, parent});
    if (m_file.empty())
        return {};
    const QString s = m_file.front();
    m_file.pop_front();
    return s;
}

QString cDialogServiceFinto::SalvaFile(QWidget* parent, const cRichiestaFile& richiesta) {
    Richieste.append(cRichiesta{Tipo::SalvaFile, {}, richiesta, parent});
    if (m_file.empty())
        return {};
    const QString s = m_file.front();
    m_file.pop_front();
    return s;
}

QStringList cDialogServiceFinto::ApriFileMultipli(QWidget* parent, const cRichiestaFile& richiesta) {
    Richieste.append(cRichiesta{Tipo::ApriFileMultipli, {}, richiesta, parent});
    if (m_multipli.empty())
        return {};
    const QStringList l = m_multipli.front();
    m_multipli.pop_front();
    return l;
}

QString cDialogServiceFinto::ScegliCartella(QWidget* parent, const cRichiestaFile& richiesta) {
    Richieste.append(cRichiesta{Tipo::Cartella, {}, richiesta, parent});
    if (m_cartelle.empty())
        return {};
    const QString s = m_cartelle.front();
    m_cartelle.pop_front();
    return s;
}

// Keeps only message requests, in call order.
QList<cMessaggio> cDialogServiceFinto::Messaggi() const {
    QList<cMessaggio> l;
    for (const cRichiesta& r : Richieste)
        if (r.tipo == Tipo::Messaggio)
            l.append(r.messaggio);
    return l;
}

std::optional<QString> cDialogServiceFinto::ChiediTesto(QWidget* parent, const QString& titolo,
                                                        const QString& etichetta,
                                                        const QString& predefinito) {
    // Fields are reused: the title goes in messaggio.sTitolo, the label in messaggio.sTesto and
    // the default text in file.sNomeFile. An empty m_testi queue returns nullopt, as a cancelled
    // prompt would.
    cRichiesta r{Tipo::Testo, {}, {}, parent};
    r.messaggio.sTitolo = titolo;
    r.messaggio.sTesto = etichetta;
    r.file.sNomeFile = predefinito;
    Richieste.append(r);
    if (m_testi.empty())
        return std::nullopt;
    const QString s = m_testi.front();
    m_testi.pop_front();
    return s;
}

// Empties the record, every queue and the hook, but the instance stays installed as the global
// service.
void cDialogServiceFinto::Azzera() {
    Richieste.clear();
    m_risposte.clear();
    m_file.clear();
    m_testi.clear();
    m_multipli.clear();
    m_cartelle.clear();
    AllaDomanda = nullptr;
}
