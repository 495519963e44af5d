#pragma once
// What the wizard asks of each of its pages.

#include <QString>

class IStep {
public:
    virtual ~IStep() = default;

    // Short title shown bold in the header band.
    virtual QString AHeader() const = 0;
    // One-line description shown under the title.
    virtual QString ADescription() const = 0;
    // True: the back button stays disabled while the page is shown.
    virtual bool ForwardOnly() const = 0;
    // Runs every time the page is shown, after Initialize.
    virtual void Enter() = 0;
    // Runs once, the first time the page is shown.
    virtual void Initialize() = 0;
    // Asked when the user presses forward; false keeps the user on the page.
    virtual bool Validate() = 0;
};
