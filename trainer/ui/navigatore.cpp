#include "trainer/ui/navigatore.h"

#include <QDialog>
#include <QEventLoopLocker>
#include <QPointer>
#include <QWidget>

#include <memory>

#include "trainer/logic/globals.h"
#include "trainer/ui/frmstart.h"

namespace {

class cNavigatoreProgramma : public INavigatore {
public:
    void ApriStart() override { Finestre::ApriStart(); }
    void ApriTest() override { Finestre::ApriTest(); }
    void ApriStatistiche(QWidget* owner) override { Finestre::ApriStatistiche(owner); }
    void CaricaSessione(frmStart& start) override { Finestre::CaricaSessione(start); }
    void ConsegnaStampa(frmStart& start) override { Finestre::ConsegnaStampa(start); }
    void LanciaStampaInSospeso(frmStart& start) override { Finestre::LanciaStampaInSospeso(start); }
    void ApriRevisione(const ModRevisione::cRevisione& revisione) override {
        Finestre::ApriRevisione(revisione);
    }
    void ApriAndamento(QWidget* owner) override { Finestre::ApriAndamento(owner); }
    void RipetiQuesiti(QWidget* da, const std::vector<int>& codici,
                       const ModGlobal::cImpostazioniTest& impostazioni) override {
        Finestre::RipetiQuesiti(da, codici, impostazioni);
    }
    void Esercita(QWidget* da, const std::vector<int>& codici) override {
        Finestre::Esercita(da, codici);
    }
};

INavigatore* s_navigatore = nullptr;
QPointer<frmStart> s_start;

// Dialogs of FinestraModale still running, and what waits for the last of
// them to return.
int s_nModali = 0;
std::function<void()> s_dopoModali;

} // namespace

void INavigatore::ApriBanche(frmStart& start) {
    Finestre::ApriBanche(start);
}

void INavigatore::ApriInformazioni(QWidget* owner, bool bGuida) {
    Finestre::ApriInformazioni(owner, bGuida);
}

INavigatore& Navigatore() {
    static cNavigatoreProgramma programma;
    return s_navigatore != nullptr ? *s_navigatore : programma;
}

void ImpostaNavigatore(INavigatore* navigatore) {
    s_navigatore = navigatore;
}

void SostituisciFinestra(QWidget* vecchia, const std::function<void()>& apri) {
    QEventLoopLocker tieniVivo;
    if (vecchia != nullptr)
        vecchia->close();
    apri();
}

frmStart* StartInUso() {
    return s_start != nullptr && s_start->isVisible() ? s_start.data() : nullptr;
}

void ImpostaStartInUso(frmStart* start) {
    s_start = start;
}

void FinestraModale(const std::function<void()>& mostra) {
    struct cLivello {
        cLivello() { ++s_nModali; }
        ~cLivello() { --s_nModali; }
    };
    {
        const cLivello livello;
        mostra();
    }
    if (s_nModali == 0 && s_dopoModali) {
        const std::function<void()> poi = std::move(s_dopoModali);
        s_dopoModali = nullptr;
        poi();
    }
}

void LasciaStart(QWidget* da, const std::function<void()>& apri) {
    // For a moment no window may be shown: the program must not end then.
    auto tieniVivo = std::make_shared<QEventLoopLocker>();
    // The set-up screen the chain of `da` leads to, else the one on show.
    frmStart* start = nullptr;
    for (QWidget* w = da; w != nullptr && start == nullptr; w = w->parentWidget())
        start = qobject_cast<frmStart*>(w);
    if (start == nullptr)
        start = StartInUso();
    // Top first: each window closes before the one that opened it. A dialog
    // running its own loop returns from it once the current handler is done.
    for (QWidget* w = da != nullptr ? da->window() : nullptr;
         w != nullptr && w != static_cast<QWidget*>(start);
         w = w->parentWidget() != nullptr ? w->parentWidget()->window() : nullptr) {
        if (auto* dlg = qobject_cast<QDialog*>(w))
            dlg->reject();
        else
            w->close();
    }
    const QPointer<frmStart> daChiudere = start;
    auto sostituisci = [daChiudere, apri, tieniVivo] {
        if (daChiudere == nullptr) {
            apri();
            return;
        }
        // The choices on screen were not what this test was made with: keep
        // the stored ones.
        ModGlobal::g_bSaltaSalvataggio = true;
        SostituisciFinestra(daChiudere, apri);
    };
    if (s_nModali > 0)
        s_dopoModali = std::move(sostituisci);
    else
        sostituisci();
}
