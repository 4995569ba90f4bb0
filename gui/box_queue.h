#pragma once

#include <QString>
#include <QWidget>

#include "gui/dialogs.h"

namespace orvane {

// What becomes of a box asked for while another one of these boxes is open.
enum class WhenBusy {
    Wait,  // shown once the open box (and any box waiting before it) has been closed
    Skip,  // left out: the status bar and the log panel carry it
};

// Opens an information, warning or critical box over `parent`, one at a time across the job
// pages. A box is modal with an event loop of its own, so a job's reports keep arriving while it
// is up; a box asked for meanwhile waits or is skipped as `when_busy` says. A waiting box whose
// parent has gone away is dropped.
void show_box_in_turn(QWidget* parent, DialogKind kind, const QString& title, const QString& text,
                      WhenBusy when_busy);

}  // namespace orvane
