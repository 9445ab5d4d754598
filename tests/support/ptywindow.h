#pragma once
// A program's real window on the real serial port class, talking to the simulated device of a
// pseudo-terminal rig, with the scripted message boxes.
#include "configwindow.h"
#include "ptyrig.h"
#include "pumpwait.h"
#include "scriptedprompter.h"
#include <QPushButton>
#include <memory>

namespace support {

template <class Form> struct PtyWindow {
    PtyWindow(ConfProfile p, const FrameFaults& faults) : profile(std::move(p)), rig(faults) {
        PumpWait::setClosing(false);
        form = std::make_unique<Form>(profile, *rig.port, prompter);
    }
    ~PtyWindow() { form.reset(); }
    PtyWindow(const PtyWindow&) = delete;
    PtyWindow& operator=(const PtyWindow&) = delete;

    // Creation and first showing; true once the link is up and the write button enabled.
    bool start() {
        if (!rig.ok() || !form->formCreate())
            return false;
        form->show();
        if (!form->formShow())
            return false;
        return PtyRig::waitFor([this] { return form->wrBtn()->isEnabled(); }, 3000);
    }

    ConfProfile profile;
    PtyRig rig;
    ScriptedPrompter prompter;
    std::unique_ptr<Form> form;
};

} // namespace support
