#include "platform/ui/late_notice.h"

namespace tarvo::ui {
namespace {

LateNotices* g_board = nullptr;
int g_holds = 0;

}  // namespace

void lateNotice(const Message& m) {
    if (g_board)
        g_board->post(m);
    else
        current().message(m);
}

void installLateNotices(LateNotices* board) { g_board = board; }
LateNotices* lateNoticeBoard() { return g_board; }

HoldLateNotices::HoldLateNotices() { ++g_holds; }
HoldLateNotices::~HoldLateNotices() { --g_holds; }
bool lateNoticesHeld() { return g_holds > 0; }

}  // namespace tarvo::ui
