/*
 * Keeps a widget's tooltip and accessible description in step with the scheduled-review summary.
 * An event filter parented to the widget rebuilds the text on each tooltip event, before the
 * widget itself handles that event.
 */
#include "trainer/ui/ripasso_ui.h"

#include <QEvent>
#include <QWidget>

#include "trainer/logic/ripasso.h"

namespace RipassoUi {

namespace {

class cFiltro : public QObject {
public:
    // Parented to the list, so the filter is deleted along with it.
    explicit cFiltro(QWidget* lista) : QObject(lista), m_lista(lista) {}

    bool eventFilter(QObject* oggetto, QEvent* evento) override {
        if (oggetto == m_lista && evento->type() == QEvent::ToolTip)
            Aggiorna();
        // Returning false lets the widget go on and show the text Aggiorna has just set.
        return false; // the widget shows the tooltip as usual
    }

    void Aggiorna() {
        QString s = QStringLiteral("Sequenza dei quesiti");
        // Without a loaded review state, the plain fallback text stays.
        if (const auto stato = ModRipasso::CaricaStato()) {
            s = QStringLiteral("Ripasso programmato: ") + ModRipasso::TestoDaRipassare(*stato);
            // What to do next, in the same words as the Padronanza page.
            s += QLatin1Char('\n') +
                 ModRipasso::TestoProssimoPasso(ModMemoria::CalcolaPadronanza(
                     *stato->documento, *stato->storico, stato->nOggi));
            const QString sFonte = ModRipasso::TestoFonte(*stato->storico);
            if (!sFonte.isEmpty())
                s += QLatin1Char('\n') + sFonte;
        }
        m_lista->setToolTip(s);
        m_lista->setAccessibleDescription(s);
    }

private:
    QWidget* m_lista;
};

} // namespace

void InstallaSuggerimento(QWidget* lista) {
    auto* filtro = new cFiltro(lista);
    lista->installEventFilter(filtro);
    lista->setToolTip(QStringLiteral("Sequenza dei quesiti"));
}

} // namespace RipassoUi
