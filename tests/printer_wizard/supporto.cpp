/*
 * Builds the wizard tests' ground: it writes a question bank and a print session into a temporary
 * program folder, points the desktop service and the wizard's globals at that folder, and drives a
 * real frmMain through its buttons and named timers. The tests create an Ambiente before each
 * Guida. Every navigation step checks the page number before and after it and returns false on any
 * mismatch, so a test can stop at the first wrong turn.
 */
#include "tests/printer_wizard/supporto.h"

#include "printer/wizard/desktop.h"
#include "desktop/dialogservice.h"
#include "bank/documento.h"
#include "bank/encoding.h"
#include "printer/wizard/frmcarteo.h"
#include "printer/wizard/modglobalqp.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <stdexcept>
#include <string>

namespace wiztest {

// Topics are added before the questions because each question links to topic 1 + (n - 1) %
// nArgomenti; with 10 topics, question 12 gets topic 2. Difficulty cycles 1..3 in step with the
// correct answer.
void ScriviBanca(const QString& sPercorso, int nQuesiti, int nArgomenti) {
    cDocumento doc;
    for (int a = 1; a <= nArgomenti; ++a)
        doc.Argomenti().Add("Argomento " + std::to_string(a));
    for (int n = 1; n <= nQuesiti; ++n) {
        QuesitoPtr q = doc.Quesiti().Add(n);
        q->IDGazzetta = 1000 + n;
        q->RispostaCorretta = 1 + n % 3;
        q->Difficolta = 1 + n % 3;
        q->Descrizione = ModEncoding::CodificaTesto("Testo della domanda " + std::to_string(n));
        for (int r = 1; r <= 4; ++r)
            q->SetRisposta(r, ModEncoding::CodificaTesto("Risposta " + std::to_string(r) + " di " +
                                                         std::to_string(n)));
        q->SetArgomento(doc.Argomenti().Item(1 + (n - 1) % nArgomenti));
    }
    // The path is passed in the file system's byte encoding, and a failed save throws rather than
    // leaving a test with no bank.
    if (!doc.SaveToFile(QFile::encodeName(sPercorso).toStdString()))
        throw std::runtime_error("bank not written");
}

// The file holds the header line, a pipe-separated line that names the bank, a line "0", then the
// codes, each followed by ';'. For example, nQuesiti 3 gives "1;2;3;", and 0 leaves the codes line
// empty. Lines end in CRLF and the text is written as Latin-1.
void ScriviSessione(const QString& sPercorso, int nQuesiti, const QString& sBanca,
                    const QString& sIntestazione) {
    QString sCodici;
    for (int n = 1; n <= nQuesiti; ++n)
        sCodici += QString::number(n) + u';';
    const QString sTesto = sIntestazione + QStringLiteral("\r\n0|1|") + sBanca +
                           QStringLiteral("|0|0|False|True|0|0|False\r\n0\r\n") + sCodici +
                           QStringLiteral("\r\n\r\n\r\n");
    QFile file(sPercorso);
    if (!file.open(QIODevice::WriteOnly) || file.write(sTesto.toLatin1()) < 0)
        throw std::runtime_error("session not written");
}

cDialogServiceFinto& Dialoghi() {
    // A function-local static, so the whole test program shares one fake, created on first use.
    static cDialogServiceFinto finto;
    return finto;
}

Ambiente::Ambiente(int nQuesiti, int nBanca) {
    QDir(m_dir.path()).mkpath(QStringLiteral("programma"));
    // With nBanca 0 the bank holds exactly the session's questions, spread over ten topics.
    ScriviBanca(Programma() + QStringLiteral("/zel7.dat"), nBanca > 0 ? nBanca : nQuesiti, 10);
    ScriviSessione(Sessione(), nQuesiti);

    // Messages recorded by an earlier test are dropped here, so each test counts only its own.
    Dialoghi().Azzera();
    cDesktop::AttivaProva(Documenti());
    ModGlobalQP::g_sCartellaProgramma = Programma();
    // An empty factory undoes any factory a test installed, and the destructor clears it again.
    ModGlobalQP::g_fabbricaPrinter = {};
}

Ambiente::~Ambiente() {
    ModGlobalQP::g_sCartellaProgramma.clear();
    ModGlobalQP::g_fabbricaPrinter = {};
}

Guida::Guida() : m_finestra(std::make_unique<frmMain>()) {}

Guida::~Guida() = default;

bool Guida::Avvia(const QString& sRigaComando) {
    if (!m_finestra->Avvia(sRigaComando))
        return false;
    m_finestra->show();
    return true;
}

QPushButton* Guida::Indietro() const {
    return m_finestra->findChild<QPushButton*>(QStringLiteral("cmdWalk0"));
}

QPushButton* Guida::Avanti() const {
    return m_finestra->findChild<QPushButton*>(QStringLiteral("cmdWalk1"));
}

QPushButton* Guida::Esci() const {
    return m_finestra->findChild<QPushButton*>(QStringLiteral("cmdEsci"));
}

int Guida::Pagina() const {
    return m_finestra->Current();
}

// The pages are direct children of picContainer, and the first visible one is returned; nullptr
// means no page is showing.
QWidget* Guida::PaginaCorrente() const {
    const auto pagine = m_finestra->findChild<QWidget*>(QStringLiteral("picContainer"))
                            ->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* pagina : pagine) {
        if (pagina->isVisible())
            return pagina;
    }
    return nullptr;
}

bool Guida::Scatta(const char* sTimer) {
    auto* timer = m_finestra->findChild<QTimer*>(QLatin1String(sTimer));
    if (!timer || !timer->isActive())
        return false;
    // On the timer's own thread this emits timeout at once, so its slot has already run when the
    // call returns.
    return QMetaObject::invokeMethod(timer, "timeout");
}

bool Guida::Carica() {
    // Short-circuiting fires tmrAvvio only when the window is on page 1.
    return Pagina() == 1 && Scatta("tmrAvvio") && Pagina() == 2;
}

void Guida::AvantiClic() {
    QTest::mouseClick(Avanti(), Qt::LeftButton);
}

void Guida::IndietroClic() {
    QTest::mouseClick(Indietro(), Qt::LeftButton);
}

bool Guida::FinoAConferma(int nIndiceFormato) {
    if (Pagina() != 2)
        return false;
    // The first click goes from welcome to layout, and the picture click enables forward. The next
    // two clicks pass options and reach confirmation.
    AvantiClic();
    auto* picture =
        m_finestra->findChild<QWidget*>(QStringLiteral("picFormat%1").arg(nIndiceFormato));
    QTest::mouseClick(picture, Qt::LeftButton);
    AvantiClic();
    AvantiClic();
    return Pagina() == 5;
}

bool Guida::Crea() {
    if (Pagina() != 5)
        return false;
    AvantiClic();
    return Pagina() == 6 && Scatta("tmrElab") && Pagina() == 7;
}

bool Guida::VaiAPagina(int n, int nIndiceFormato) {
    if (n > 1 && !Carica())
        return false;
    if (n > 2) {
        if (!FinoAConferma(nIndiceFormato))
            return false;
        // Pages 3 and 4 are reached by clicking back from 5; for n = 4 that is one click.
        while (Pagina() > n)
            IndietroClic();
    }
    if (n == 6)
        AvantiClic();
    if (n == 7 && !Crea())
        return false;
    return Pagina() == n;
}

} // namespace wiztest
