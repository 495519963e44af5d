#pragma once
// The one way both programs ask the user something: message boxes and the
// open/save file dialogs. Windows call DialogService(); tests install a
// cDialogServiceFinto, tell it the next answers and read back what was asked.

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QMessageBox;
class QWidget;

enum class Icona { Nessuna, Informazione, Avviso, Errore, Domanda };
enum class Pulsanti { Ok, OkAnnulla, SiNo, SiNoAnnulla };
enum class Risposta { Ok, Annulla, Si, No };

struct cMessaggio {
    QString sTesto; // line breaks as "\r\n" or "\n"
    QString sTitolo;
    Icona icona = Icona::Nessuna;
    Pulsanti pulsanti = Pulsanti::Ok;
    Risposta predefinito = Risposta::Ok; // must be one of `pulsanti`
    // Captions with access keys ("&S\u00ec", "&No": Alt+S, Alt+N), as the
    // wizard's boxes have them; the trainer's show plain "S\u00ec", "No".
    bool bTastiAccesso = false;
};

struct cRichiestaFile {
    QString sTitolo;
    // Filter in the "Descrizione|*.ext|Altro|*.a;*.b|" form; converted with
    // FiltroQt.
    QString sFiltro;
    QString sCartella; // start folder; empty = the dialog's own choice
    QString sNomeFile; // proposed name; empty = none
};

class IDialogService {
public:
    virtual ~IDialogService() = default;

    // Shows a message box and returns the button pressed; closing the box
    // without a button (Esc, the frame's close) returns Annulla or No when
    // offered, else Ok.
    virtual Risposta Messaggio(QWidget* parent, const cMessaggio& messaggio) = 0;
    // Full path chosen, or an empty text when cancelled (not an error).
    virtual QString ApriFile(QWidget* parent, const cRichiestaFile& richiesta) = 0;
    // Full path chosen, exactly as typed: no extension is added and replacing
    // an existing file is not confirmed.
    virtual QString SalvaFile(QWidget* parent, const cRichiestaFile& richiesta) = 0;
    // Several existing files at once; empty when cancelled.
    virtual QStringList ApriFileMultipli(QWidget* parent, const cRichiestaFile& richiesta) = 0;
    // An existing folder (sTitolo, sCartella of `richiesta`); empty when
    // cancelled.
    virtual QString ScegliCartella(QWidget* parent, const cRichiestaFile& richiesta) = 0;

    // One line of text, with `predefinito` proposed; nullopt when cancelled.
    virtual std::optional<QString> ChiediTesto(QWidget* parent, const QString& titolo,
                                               const QString& etichetta,
                                               const QString& predefinito) = 0;

    // Shorthands for the usual shapes.
    void Avvisa(QWidget* parent, const QString& testo, const QString& titolo,
                Icona icona = Icona::Avviso);
    Risposta Chiedi(QWidget* parent, const QString& testo, const QString& titolo, Icona icona,
                    Pulsanti pulsanti, Risposta predefinito);
};

// The service in use: Qt's dialogs unless a test installed another.
IDialogService& DialogService();
// Installs `servizio` (not owned); nullptr restores Qt's dialogs.
void ImpostaDialogService(IDialogService* servizio);

// "A (*.x)|*.x|B|*.y;*.z|" -> "A (*.x);;B (*.y *.z)". A description that
// already shows its patterns in brackets is kept as it is.
QString FiltroQt(const QString& filtro);

// Real dialogs, with Italian button texts.
class cDialogServiceQt : public IDialogService {
public:
    Risposta Messaggio(QWidget* parent, const cMessaggio& messaggio) override;
    // The box Messaggio shows, not yet shown: icon, title, text with its
    // line breaks, the buttons in Italian and the default one. Each button
    // carries its Risposta (RispostaDi).
    static std::unique_ptr<QMessageBox> CreaBox(QWidget* parent, const cMessaggio& messaggio);
    // The answer a button of CreaBox stands for; nullopt for anything else.
    static std::optional<Risposta> RispostaDi(const QAbstractButton* pulsante);
    QString ApriFile(QWidget* parent, const cRichiestaFile& richiesta) override;
    QString SalvaFile(QWidget* parent, const cRichiestaFile& richiesta) override;
    QStringList ApriFileMultipli(QWidget* parent, const cRichiestaFile& richiesta) override;
    QString ScegliCartella(QWidget* parent, const cRichiestaFile& richiesta) override;
    std::optional<QString> ChiediTesto(QWidget* parent, const QString& titolo,
                                       const QString& etichetta, const QString& predefinito) override;
};

// Test double. Answers come from the queues in order; with an empty queue a
// message box answers its default button and a file dialog is cancelled.
// Everything asked is kept in Richieste, in order.
class cDialogServiceFinto : public IDialogService {
public:
    enum class Tipo { Messaggio, ApriFile, SalvaFile, Testo, ApriFileMultipli, Cartella };
    struct cRichiesta {
        Tipo tipo = Tipo::Messaggio;
        cMessaggio messaggio; // for Tipo::Messaggio
        cRichiestaFile file;  // for the file dialogs
        QWidget* parent = nullptr;
    };

    // Installs itself while alive and restores Qt's dialogs afterwards.
    cDialogServiceFinto();
    ~cDialogServiceFinto() override;

    void AccodaRisposta(Risposta r) { m_risposte.push_back(r); }
    void AccodaFile(const QString& percorso) { m_file.push_back(percorso); }
    // The next text asked for; with none queued, the question is cancelled.
    void AccodaTesto(const QString& testo) { m_testi.push_back(testo); }
    // The next choice of several files; with none queued, it is cancelled.
    void AccodaFileMultipli(const QStringList& percorsi) { m_multipli.push_back(percorsi); }
    // The next folder chosen; with none queued, the choice is cancelled.
    void AccodaCartella(const QString& cartella) { m_cartelle.push_back(cartella); }

    // Called inside Messaggio, after recording, before answering: lets a test
    // look at the windows while the box would be open.
    std::function<void(const cMessaggio&)> AllaDomanda;

    Risposta Messaggio(QWidget* parent, const cMessaggio& messaggio) override;
    QString ApriFile(QWidget* parent, const cRichiestaFile& richiesta) override;
    QString SalvaFile(QWidget* parent, const cRichiestaFile& richiesta) override;
    QStringList ApriFileMultipli(QWidget* parent, const cRichiestaFile& richiesta) override;
    QString ScegliCartella(QWidget* parent, const cRichiestaFile& richiesta) override;
    std::optional<QString> ChiediTesto(QWidget* parent, const QString& titolo,
                                       const QString& etichetta, const QString& predefinito) override;

    QList<cRichiesta> Richieste;
    // Only the message boxes, in order.
    QList<cMessaggio> Messaggi() const;
    void Azzera();

private:
    std::deque<Risposta> m_risposte;
    std::deque<QString> m_file;
    std::deque<QString> m_testi;
    std::deque<QStringList> m_multipli;
    std::deque<QString> m_cartelle;
};
