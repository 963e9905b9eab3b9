#pragma once
// Acting on a modal window while its exec() runs.
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "support/box_bound.h"

namespace tarvo::test {

// Runs `act` once on the first modal window that appears (polled by a
// zero-time timer from inside its event loop); fails the test when none
// came within the bound (support/box_bound.h).
inline void onModal(std::function<void(QWidget*)> act) {
    auto* timer = new QTimer(testScope());
    timer->setInterval(0);
    auto waiting = std::make_shared<AwaitingBox>();
    auto wait = std::make_shared<BoxWait>("a modal window to act on");
    QObject::connect(timer, &QTimer::timeout, [timer, act, waiting, wait]() mutable {
        QWidget* w = QApplication::activeModalWidget();
        if (!w && !wait->overdue()) return;
        timer->stop();
        timer->deleteLater();
        waiting.reset();
        if (w) act(w);
    });
    timer->start();
}

inline void pressKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent down(QEvent::KeyPress, key, mods);
    QApplication::sendEvent(w, &down);
    QKeyEvent up(QEvent::KeyRelease, key, mods);
    QApplication::sendEvent(w, &up);
}

// How a user leaves a real message box.
enum class BoxWay { Escape, CloseBox, Return };

// Leaves the real message boxes shown from now on, one way each in order,
// as a user at the keyboard (the key sent where the focus rests) or at the
// box's close box would; the texts of the boxes go to `seen`. A modal
// window that is no message box is closed. Each box is waited for within
// the bound (support/box_bound.h): a box that never comes fails the test.
inline void leaveBoxes(std::vector<BoxWay> ways, QStringList* seen = nullptr) {
    auto* timer = new QTimer(testScope());
    timer->setInterval(0);
    auto left = std::make_shared<std::vector<QPointer<QWidget>>>();
    auto next = std::make_shared<std::size_t>(0);
    auto waiting = std::make_shared<AwaitingBox>();
    auto wait = std::make_shared<BoxWait>("a message box to leave");
    QObject::connect(timer, &QTimer::timeout, [timer, ways, seen, left, next, waiting, wait]() mutable {
        auto stop = [&] {
            timer->stop();
            timer->deleteLater();
            waiting.reset();
        };
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) {
            if (wait->overdue()) stop();
            return;
        }
        for (const QPointer<QWidget>& done : *left)
            if (done == w) return;  // still closing
        left->push_back(w);
        auto* box = qobject_cast<QMessageBox*>(w);
        if (!box) {
            w->close();
            return;
        }
        if (seen) seen->append(box->text());
        const BoxWay way = ways[(*next)++];
        wait = std::make_shared<BoxWait>("the next message box to leave");
        if (*next == ways.size()) stop();
        QWidget* focused = QApplication::focusWidget();
        QWidget* keys = focused && box->isAncestorOf(focused) ? focused : box;
        switch (way) {
            case BoxWay::Escape: pressKey(keys, Qt::Key_Escape); break;
            case BoxWay::CloseBox: box->close(); break;
            case BoxWay::Return: pressKey(keys, Qt::Key_Return); break;
        }
    });
    timer->start();
}

}  // namespace tarvo::test
