#pragma once
// "da ripassare oggi: N" where the candidate sees it before starting: the
// tooltip of the set-up screen's order list. Counted when the tooltip is
// about to show, not when the screen opens, so that opening the screen
// after every test never waits for the log.

class QWidget;

namespace RipassoUi {

// Makes `lista`'s tooltip (and accessible description) the number of
// questions due today in the chosen language, refreshed at each showing.
void InstallaSuggerimento(QWidget* lista);

} // namespace RipassoUi
