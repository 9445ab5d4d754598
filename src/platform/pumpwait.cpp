/*
 * Waits inside local event loops and ends them together when the program closes; g_loops lists the
 * loops now running so that setClosing can reach them.
 */
#include "pumpwait.h"
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <vector>

namespace {
bool g_closing = false;
std::vector<QEventLoop*> g_loops;
} // namespace

namespace PumpWait {
// A handler run by this loop may wait again; the outer wait then returns only after the inner one.
bool waitMs(int ms) {
    if (g_closing)
        return false;
    QEventLoop loop;
    QTimer t;
    t.setSingleShot(true);
    t.setTimerType(Qt::PreciseTimer);
    QObject::connect(&t, &QTimer::timeout, &loop, &QEventLoop::quit);
    t.start(ms > 0 ? ms : 0);
    g_loops.push_back(&loop);
    loop.exec();
    // The loop lives on this stack frame, so its pointer must leave the list before the return.
    g_loops.erase(std::remove(g_loops.begin(), g_loops.end(), &loop), g_loops.end());
    return !g_closing;
}

void setClosing(bool c) {
    g_closing = c;
    if (c)
        for (QEventLoop* l : g_loops)
            l->quit();
}

bool closing() {
    return g_closing;
}
} // namespace PumpWait
