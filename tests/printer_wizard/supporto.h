#pragma once
// What the wizard tests share: a program folder with a bank and a session of
// any size, the services in test mode, and a driver for the real window.

#include <QString>
#include <QTemporaryDir>

#include <memory>

class cDialogServiceFinto;
class frmMain;
class QPushButton;
class QTimer;
class QWidget;

namespace wiztest {

// A bank of `nQuesiti` questions over `nArgomenti` topics, in the format the
// programs read. Question n has official number 1000 + n and its correct
// answer in slot 1 + n % 3.
void ScriviBanca(const QString& sPercorso, int nQuesiti, int nArgomenti);

// A print hand-off file naming the bank `sBanca`, listing codes 1..nQuesiti.
void ScriviSessione(const QString& sPercorso, int nQuesiti,
                    const QString& sBanca = QStringLiteral("zel7.dat"),
                    const QString& sIntestazione = QStringLiteral("Quorvia ZEL7 SaveFile"));

// The message boxes and file dialogs of every wizard test: installed for the
// whole test program, emptied by each Ambiente.
cDialogServiceFinto& Dialoghi();

// Program folder with the edition's bank of `nBanca` questions and the
// session "qvprint.tmp" of `nQuesiti` of them, a documents folder, and the
// wizard's services and globals pointed at them. Everything goes with it.
class Ambiente {
public:
    explicit Ambiente(int nQuesiti = 25, int nBanca = 0);
    ~Ambiente();

    QString Programma() const { return m_dir.filePath(QStringLiteral("programma")); }
    QString Documenti() const { return m_dir.filePath(QStringLiteral("documenti")); }
    QString Sessione() const { return m_dir.filePath(QStringLiteral("programma/qvprint.tmp")); }
    QString Percorso(const QString& sNome) const { return m_dir.filePath(sNome); }

private:
    QTemporaryDir m_dir;
};

// Drives one wizard window through its real buttons and timers.
class Guida {
public:
    Guida();
    ~Guida();

    frmMain& Finestra() { return *m_finestra; }
    bool Avvia(const QString& sRigaComando);

    QPushButton* Indietro() const;
    QPushButton* Avanti() const;
    QPushButton* Esci() const;
    int Pagina() const;
    // The page widget shown now.
    QWidget* PaginaCorrente() const;

    // Fires a page's start timer at once, as its interval running out would;
    // false when it was not running.
    [[nodiscard]] bool Scatta(const char* sTimer);

    // Loads the session (page 1 -> 2).
    [[nodiscard]] bool Carica();
    // Clicks forward or back.
    void AvantiClic();
    void IndietroClic();
    // From the welcome page to the confirmation page with the given layout
    // (0 rows, 1 columns) chosen by clicking its picture.
    [[nodiscard]] bool FinoAConferma(int nIndiceFormato);
    // Confirmation -> creation -> end.
    [[nodiscard]] bool Crea();
    // From the start to page n (1..7) the usual way; page 6 is left before
    // its build starts.
    [[nodiscard]] bool VaiAPagina(int n, int nIndiceFormato = 0);

private:
    std::unique_ptr<frmMain> m_finestra;
};

} // namespace wiztest
