/*
 * Keeps message boxes from piling up on each other. The first caller finds nothing open, shows its
 * box and stays in the function until that box and the ones queued behind it are done; callers
 * that arrive meanwhile come in through the box's nested event loop, leave their request or drop
 * it, and return at once. One open flag and one first-in, first-out queue carry this state between
 * the nested calls. Neither is guarded by a lock, so the calls must come from one thread.
 */
#include "gui/box_queue.h"

#include <QPointer>
#include <deque>

namespace orvane {

namespace {

// Holds copies of the texts, because the caller that asked may have returned long before the box
// is shown. The guarded pointer turns null when the parent widget is destroyed, which is how a box
// that outlived its page is recognised.
struct PendingBox {
    QPointer<QWidget> parent;
    DialogKind kind;
    QString title;
    QString text;
};

// `open` stays true for the whole run of boxes, not just the first one, so a request made between
// two waiting boxes still joins the queue. `waiting` is filled by nested calls and emptied by the
// outermost one.
struct Boxes {
    bool open = false;
    std::deque<PendingBox> waiting;
};

// The state is created on first use and shared by callers in the whole program, so boxes from
// different pages take turns with one another.
Boxes& boxes() {
    static Boxes shared;
    return shared;
}

// Blocks until the box is closed, which is what lets the caller treat the return as the end of
// that box's turn. The parent is tested here, at the moment of showing, and not when the request
// is queued; a null parent passed in from the start is dropped the same way.
void open_box(const PendingBox& box) {
    if (!box.parent) return;
    switch (box.kind) {
        case DialogKind::Information:
            return Dialogs::information(box.parent, box.title, box.text);
        case DialogKind::Warning:
            return Dialogs::warning(box.parent, box.title, box.text);
        // Besides Critical, this also takes the kinds that ask for an answer, such as Question:
        // they are shown as a critical box, since there is no way here to hand a reply back.
        default:
            return Dialogs::critical(box.parent, box.title, box.text);
    }
}

}  // namespace

// With box A open, requests B (Wait), C (Skip) and D (Wait) return immediately. When A closes, the
// call that opened A shows B, then D; C is not shown. A waiting caller therefore can't take the
// return as a sign that its box has been seen.
void show_box_in_turn(QWidget* parent, DialogKind kind, const QString& title, const QString& text,
                      WhenBusy when_busy) {
    Boxes& shared = boxes();
    if (shared.open) {
        if (when_busy == WhenBusy::Wait) shared.waiting.push_back({parent, kind, title, text});
        return;
    }
    // Must be set before the box opens: a nested call during its event loop has to find the flag
    // raised, or it would open a second box on top.
    shared.open = true;
    open_box({parent, kind, title, text});
    // The queue is tested afresh after each box, so a request added while B is showing is still
    // picked up by this loop. The entry is copied and removed before its box opens, so nested
    // calls see a queue of boxes that are still to come.
    while (!shared.waiting.empty()) {
        const PendingBox next = shared.waiting.front();
        shared.waiting.pop_front();
        open_box(next);
    }
    // Lowered after the queue has run empty, so the next request opens its box directly.
    shared.open = false;
}

}  // namespace orvane
