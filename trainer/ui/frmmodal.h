#pragma once
// Long tasks run under a small modal strip that shows one line of text,
// blocks every other window and shows the busy pointer until the task ends.

#include <QDialog>
#include <QString>

#include <exception>

class QLabel;
class QPushButton;

// A task for EseguiModale. The getters may be called more than once and
// should return constant values.
class IModalProcess {
public:
    virtual ~IModalProcess() = default;
    // Whether the strip offers "Annulla" while the task runs.
    virtual bool AbortAllowed() const = 0;
    // Title; empty = "Attendere prego.".
    virtual QString WindowCaption() const = 0;
    // The one-line message; empty = "Elaborazione in corso...".
    virtual QString WindowText() const = 0;
    // Runs the whole task on the GUI thread. It reports its own failures.
    virtual void Execute() = 0;
    // Asks a running task to stop (only reachable while Execute yields to
    // the event loop); may only set a flag that Execute polls.
    virtual void Abort() = 0;
};

// Saves the application's mouse pointer when it first changes it and puts
// the saved one back when destroyed, so a pointer change cannot outlive the
// scope that made it.
class cMousePointer {
public:
    static constexpr int kClessidra = Qt::WaitCursor;

    cMousePointer() = default;
    ~cMousePointer();
    cMousePointer(const cMousePointer&) = delete;
    cMousePointer& operator=(const cMousePointer&) = delete;

    // The application's current pointer shape (Qt::CursorShape).
    int Pointer() const;
    // Saves the current pointer (first call only) and shows `forma`.
    void SetPointer(int forma);
    void SetWait() { SetPointer(kClessidra); }

private:
    int m_salvato = -1; // -1 = nothing saved
};

class frmModal : public QDialog {
    Q_OBJECT
public:
    explicit frmModal(QWidget* parent = nullptr);
    ~frmModal() override;

    // Must be set before the window is shown; not owned.
    void SetProcess(IModalProcess* process);

    // A failure that escaped Execute, to be raised again by EseguiModale
    // once the window is gone.
    std::exception_ptr Fallimento() const { return m_fallimento; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void Esegui();

    QLabel* lbText;
    QPushButton* cmdAnnulla;
    QPushButton* cmdChiudi;
    IModalProcess* m_process = nullptr;
    cMousePointer* m_puntatore = nullptr;
    bool m_primaAttivazione = true;
    bool m_finito = false;
    std::exception_ptr m_fallimento;
};

// Runs `process` under a new frmModal shown modally over the application and
// returns when the task has ended and the window is gone. An exception thrown
// by Execute is raised again here, after the window has closed.
void EseguiModale(IModalProcess& process, QWidget* parent = nullptr);
