/*
 * Runs a long task on the GUI thread under a fixed-size, application-modal strip. EseguiModale
 * builds a frmModal on the stack and calls exec. The first showEvent centres the strip and fills
 * its title and text from the task. It sets the busy pointer only when Annulla is not offered, and
 * queues Esegui with a zero timer so the task runs from inside exec's event loop. Esegui runs
 * Execute, stores any exception, marks the task ended and accepts; until then closeEvent and
 * reject refuse to close. EseguiModale rethrows the stored exception after the dialog's scope has
 * ended.
 */
#include "trainer/ui/frmmodal.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "desktop/twips.h"

using namespace Twips;

cMousePointer::~cMousePointer() {
    // Pops only when SetPointer pushed an override, so a helper that never changed the pointer
    // leaves Qt's stack untouched.
    if (m_salvato >= 0)
        QGuiApplication::restoreOverrideCursor();
}

int cMousePointer::Pointer() const {
    // Reports the top of Qt's override stack; with no override, the arrow stands for the default
    // pointer.
    const QCursor* c = QGuiApplication::overrideCursor();
    return c != nullptr ? c->shape() : Qt::ArrowCursor;
}

void cMousePointer::SetPointer(int forma) {
    // Qt keeps a stack of pointers: the first change pushes one, later
    // changes replace it, and the destructor pops it, which brings back
    // exactly what was there before.
    if (m_salvato < 0) {
        // Any saved shape is 0 or more, so from here m_salvato also records that one push was made
        // and must be popped.
        m_salvato = Pointer();
        QGuiApplication::setOverrideCursor(QCursor(static_cast<Qt::CursorShape>(forma)));
    } else {
        QGuiApplication::changeOverrideCursor(QCursor(static_cast<Qt::CursorShape>(forma)));
    }
}

frmModal::frmModal(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmModal"));
    setWindowModality(Qt::ApplicationModal);
    setFont(FontPredefinito());
    setFixedSize(Px(7110), Px(450));

    lbText = new QLabel(this);
    lbText->setObjectName(QStringLiteral("lbText"));
    lbText->setFont(Font(QStringLiteral("Arial"), 11.25, true));
    Posiziona(lbText, 90, 90, 5565, 255);

    cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdAnnulla->setAutoDefault(false);
    Posiziona(cmdAnnulla, 5790, 30, 1305, 405);
    // A click can only be handled while Execute lets the event loop run, which is the only time
    // Abort can reach a running task.
    connect(cmdAnnulla, &QPushButton::clicked, this, [this] {
        if (m_process == nullptr)
            return;
        try {
            m_process->Abort();
        } catch (...) {
            // A task that cannot stop keeps running; nothing to tell.
        }
    });

    cmdChiudi = new QPushButton(QStringLiteral("Chiudi"), this);
    cmdChiudi->setObjectName(QStringLiteral("cmdChiudi"));
    Posiziona(cmdChiudi, 3900, 0, 1305, 405);
    cmdChiudi->setDefault(true);
    cmdChiudi->hide();
    cmdChiudi->setEnabled(false);
}

frmModal::~frmModal() {
    // Esegui normally deletes the pointer helper first; this covers a dialog destroyed before
    // Esegui ran. Deleting null does nothing.
    delete m_puntatore;
}

void frmModal::SetProcess(IModalProcess* process) {
    m_process = process;
}

void frmModal::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // showEvent comes again after a hide or minimise; set-up and the task run only the first time.
    if (!m_primaAttivazione)
        return;
    m_primaAttivazione = false;

    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());

    const QString titolo = m_process ? m_process->WindowCaption() : QString();
    setWindowTitle(titolo.isEmpty() ? QStringLiteral("Attendere prego.") : titolo);
    const QString testo = m_process ? m_process->WindowText() : QString();
    lbText->setText(testo.isEmpty() ? QStringLiteral("Elaborazione in corso...") : testo);

    const bool abortAllowed = m_process != nullptr && m_process->AbortAllowed();
    if (!abortAllowed) {
        // When Annulla is offered the pointer is left as it was, so the button can still be
        // pointed at and clicked.
        m_puntatore = new cMousePointer;
        m_puntatore->SetWait();
    }
    cmdAnnulla->setVisible(abortAllowed);
    cmdAnnulla->setEnabled(abortAllowed);

    // The task starts once the strip has been painted.
    QTimer::singleShot(0, this, &frmModal::Esegui);
}

void frmModal::Esegui() {
    // Lets the pending paint of the strip run before Execute holds the GUI thread.
    QCoreApplication::processEvents();
    if (m_process != nullptr) {
        try {
            m_process->Execute();
        } catch (...) {
            // An exception must not cross the event loop; the caller gets
            // it back from EseguiModale.
            m_fallimento = std::current_exception();
        }
    }
    // From here closeEvent and reject no longer refuse.
    m_finito = true;
    // Deleting the helper pops the busy pointer it pushed.
    delete m_puntatore;
    m_puntatore = nullptr;
    // After this the Annulla handler finds no task and does nothing.
    m_process = nullptr;
    accept();
}

void frmModal::closeEvent(QCloseEvent* e) {
    // The window goes away only when its task has ended.
    if (!m_finito)
        e->ignore();
    else
        QDialog::closeEvent(e);
}

void frmModal::reject() {
    // Esc and any other reject are ignored while the task is running.
    if (m_finito)
        QDialog::reject();
}

void EseguiModale(IModalProcess& process, QWidget* parent) {
    std::exception_ptr fallimento;
    {
        frmModal finestra(parent);
        finestra.SetProcess(&process);
        // Returns once Esegui has called accept.
        finestra.exec();
        fallimento = finestra.Fallimento();
    }
    if (fallimento)
        std::rethrow_exception(fallimento);
}
