#include "dialogs/check_picker.h"

#include <QFont>

#include "foundation/tables.h"

namespace tarvo::picker {

QColor oddRowColour() { return QColor(232, 232, 250); }

bool oddRecord(const gui::ArrayServer&, int recNo) { return recNo % 2 > 0; }

bool oddPosition(const gui::ArrayServer& server, int recNo) {
    return (server.rowOfRecord(recNo) + 1) % 2 > 0;
}

void setUpCheckGrid(gui::Grid* grid, int frozenColumns, gui::RecordPredicate tinted) {
    QFont captionFont("Arial");
    captionFont.setPointSize(8);
    captionFont.setBold(true);
    gui::BandStyle band;
    band.font = captionFont;
    band.alignment = Qt::AlignCenter;
    grid->setCaptionStyle(band);
    grid->setEditable(false);
    grid->setFrozenColumns(frozenColumns);
    grid->clearRowRules();
    grid->addRowRule({std::move(tinted), std::nullopt, oddRowColour()});
    for (int pos = 1; pos <= grid->columnCount(); ++pos) grid->column(pos)->resizable = false;
}

void setAllChecks(gui::Grid* grid, const char* field, bool on) {
    gui::ArrayServer* s = grid->server();
    if (!s) return;
    grid->suspendUpdate();
    s->suspendNotification();
    const int pos = s->fieldPos(field);
    for (int rec = 1; rec <= s->recCount(); ++rec) s->put(rec, pos, on ? "T" : "F");
    s->goTop();
    s->resetNotification();
    grid->restoreUpdate();
    grid->refresh();
    grid->setFocus();
}

std::vector<int> checkedRecords(gui::ArrayServer* server, const char* field) {
    std::vector<int> out;
    if (!server) return out;
    const int pos = server->fieldPos(field);
    for (int rec : server->order())
        if (server->logical(rec, pos)) out.push_back(rec);
    return out;
}

void toggleCurrent(gui::Grid* grid, const char* field) {
    gui::ArrayServer* s = grid->server();
    const int rec = grid->currentRecNo();
    if (!s || rec < 1) return;
    const int pos = s->fieldPos(field);
    s->put(rec, pos, s->logical(rec, pos) ? "F" : "T");  // notifies the grid, which tells its owner
    grid->refresh();
    grid->setFocus();
}

void closeReferenceServers() {
    TableServers& s = tableServers();
    for (auto* slot : {&s.GORMSERVER, &s.GOBMDESCSERVER}) {
        if (*slot) (*slot)->close();
        slot->reset();
    }
}

}  // namespace tarvo::picker
