#include "ui/navigatore.h"

#include <QEventLoopLocker>
#include <QWidget>

namespace {

class cNavigatoreProgramma : public INavigatore {
public:
    void ApriStart() override { Finestre::ApriStart(); }
    void ApriTest() override { Finestre::ApriTest(); }
    void ApriStatistiche(QWidget* owner) override { Finestre::ApriStatistiche(owner); }
    void CaricaSessione(frmStart& start) override { Finestre::CaricaSessione(start); }
    void ConsegnaStampa(frmStart& start) override { Finestre::ConsegnaStampa(start); }
    void LanciaStampaInSospeso(frmStart& start) override { Finestre::LanciaStampaInSospeso(start); }
};

INavigatore* s_navigatore = nullptr;

} // namespace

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
