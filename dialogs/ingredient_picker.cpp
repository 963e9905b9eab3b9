#include "dialogs/ingredient_picker.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "dialogs/check_picker.h"
#include "dialogs/icon_push_button.h"
#include "dialogs/image_classes.h"
#include "dialogs/ingredient_search.h"
#include "foundation/messages.h"
#include "foundation/picker_adds.h"
#include "foundation/problem_model.h"
#include "foundation/tables.h"
#include "foundation/text_helpers.h"
#include "platform/gui/dialog_look.h"
#include "platform/gui/grid/array_server.h"
#include "platform/gui/qtext.h"

namespace tarvo {
namespace {

const char* const kPlaceholder = " < Select a Feed Ing. Group > ";
const char* const kAll = "ALL";

std::vector<gui::FieldDesc> listFields() {
    return {{"CHCK", 'L', 1, 0}, {"KODU", 'C', 3, 0}, {"YMNAME", 'C', 30, 0}, {"YMFIAT", 'C', 11, 0}};
}

std::string threeDigits(std::uint32_t n) {
    std::string s = std::to_string(n);
    return s.size() < 3 ? std::string(3 - s.size(), ' ') + s : s;
}

}  // namespace

DATADLGSENSITIVESEARCH::DATADLGSENSITIVESEARCH(QWidget* owner) : QDialog(owner) {
    setObjectName("DATADLGSENSITIVESEARCH");
    setWindowTitle("Add Feed Ingredient");
    setWindowIcon(HAVUCH());
    gui::applyDialogBackground(this);

    CBGROUPS = new QComboBox(this);
    CBGROUPS->setObjectName("CBGROUPS");
    CBGROUPS->setToolTip("Feed material group selection");
    BROWSER = new SSEARCH_BBROWSER(this);
    BROWSER->setObjectName("BROWSER");
    SEARCHCAPTION = gui::label(this, "SEARCHCAPTION", "Search:", Qt::AlignRight | Qt::AlignVCenter);
    SEARCHFIELD = new QLineEdit(this);
    SEARCHFIELD->setObjectName("SEARCHFIELD");
    SEARCHFIELD->setToolTip("Arama harfi giri\u015Fi");
    OSEARCH = gui::imageButton(this, "SEARCH", RSEARCH(), "Ingredient search", 36, 30);
    OPBHSEC = new HSECPUSHBUTTON(this, "Select All ");
    OPBHSEC->setObjectName("PBHSEC");
    OPBHSEC->setToolTip("Select all");
    OPBHKALDIR = new HKALPUSHBUTTON(this, "Remove All ");
    OPBHKALDIR->setObjectName("PBHKALDIR");
    OPBHKALDIR->setToolTip("Deselect all");
    OPBEKLE = new OKPUSHBUTTON(this, "Add");
    OPBEKLE->setObjectName("PBEKLE");
    OPBEKLE->setToolTip("Add selected");
    OPBIPTAL = new CANCELPUSHBUTTON(this, "Cancel");
    OPBIPTAL->setObjectName("PBIPTAL");
    OPBIPTAL->setToolTip("Cancel");
    FT_ACIKLAMA = gui::label(this, "FT_ACIKLAMA",
                             QString::fromUtf8("Single cl\u0131ck select, char + buton/enter feed ing. searche"),
                             Qt::AlignCenter);
    QFont hint("Microsoft Sans Serif");
    hint.setPointSize(9);
    FT_ACIKLAMA->setFont(hint);
    for (QPushButton* b : {OSEARCH, OPBHSEC, OPBHKALDIR, OPBEKLE, OPBIPTAL}) b->setAutoDefault(false);
    for (QPushButton* b : {OPBHSEC, OPBHKALDIR, OPBEKLE, OPBIPTAL}) b->setMinimumWidth(120);

    auto* grid = new QGridLayout(this);
    grid->addWidget(CBGROUPS, 0, 0);
    grid->addWidget(SEARCHCAPTION, 0, 1);
    grid->addWidget(SEARCHFIELD, 0, 2);
    grid->addWidget(OSEARCH, 0, 3, Qt::AlignLeft);
    grid->addWidget(BROWSER, 1, 0, 1, 3);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {OPBHSEC, OPBHKALDIR, OPBEKLE, OPBIPTAL}) buttons->addWidget(b);
    buttons->addStretch();
    grid->addLayout(buttons, 1, 3);
    grid->addWidget(FT_ACIKLAMA, 2, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    resize(600, 460);

    connect(OSEARCH, &QPushButton::clicked, this, &DATADLGSENSITIVESEARCH::SEARCH);
    connect(OPBHSEC, &QPushButton::clicked, this, &DATADLGSENSITIVESEARCH::PBHSEC);
    connect(OPBHKALDIR, &QPushButton::clicked, this, &DATADLGSENSITIVESEARCH::PBHKALDIR);
    connect(OPBEKLE, &QPushButton::clicked, this, &DATADLGSENSITIVESEARCH::PBEKLE);
    connect(OPBIPTAL, &QPushButton::clicked, this, &DATADLGSENSITIVESEARCH::PBIPTAL);
    // The list is refilled after the combo box has finished with the
    // selection, never from inside its own notification.
    connect(CBGROUPS, &QComboBox::currentIndexChanged, this,
            [this] { QMetaObject::invokeMethod(this, &DATADLGSENSITIVESEARCH::FILLGYEMMAD, Qt::QueuedConnection); });
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (old != SEARCHFIELD && old != OSEARCH) return;
        const bool other = now && isAncestorOf(now) && now != SEARCHFIELD && now != OSEARCH;
        const search::Answer a = search::keyAction({search::From::Field, search::Kind::FocusLost, 0, other},
                                                   hasRows(), BROWSER->currentColumn());
        if (a.action == search::Action::Close) SEARCHCLOSE();
    });
    BROWSER->bindKey(Qt::Key_Space, Qt::NoModifier, [this] { CHKSELECT(); });
    BROWSER->installEventFilter(this);
    SEARCHFIELD->installEventFilter(this);

    TableServers& s = tableServers();
    if (!RMDATAFOPEN()) {
        picker::closeReferenceServers();
        setupFailed_ = true;
        return;
    }
    if (!BMDATAFOPEN()) {
        picker::closeReferenceServers();
        setupFailed_ = true;
        return;
    }
    definitions_ = readNutrientDefinitions(*s.GOBMDESCSERVER);

    groups_ = {kPlaceholder, kAll};
    DBSERVERR& ref = *s.GORMSERVER;
    for (ref.goTop(); !ref.eof(); ref.skip()) {
        const std::string group = ref.get("GRUBU");
        if (isBlankText(group) || std::find(groups_.begin(), groups_.end(), group) != groups_.end()) continue;
        groups_.push_back(group);
    }
    {
        const QSignalBlocker quiet(CBGROUPS);
        for (const auto& g : groups_) CBGROUPS->addItem(gui::toQ(g));
        CBGROUPS->setCurrentIndex(0);
    }
    SEARCHCLOSE();
    FILLGYEMMAD();
}

DATADLGSENSITIVESEARCH::~DATADLGSENSITIVESEARCH() {
    // The children go after this destructor, and their focus changes must
    // not reach a dialog that is no longer whole.
    disconnect(focusWatch_);
    if (!setupFailed_) SERVERCLOSE();
}

int DATADLGSENSITIVESEARCH::exec() {
    if (setupFailed_) {
        NRESULT = 0;
        return 0;
    }
    BROWSER->setCurrentColumn(3);
    BROWSER->setFocus();
    return QDialog::exec();
}

bool DATADLGSENSITIVESEARCH::searchOpen() const { return !SEARCHFIELD->isHidden(); }

bool DATADLGSENSITIVESEARCH::hasRows() const { return list_ && BROWSER->inUse() && list_->recCount() > 0; }

void DATADLGSENSITIVESEARCH::FILLGYEMMAD() {
    const int idx = CBGROUPS->currentIndex();
    const std::string group = idx >= 0 && static_cast<std::size_t>(idx) < groups_.size() ? groups_[idx] : kPlaceholder;
    std::vector<gui::Row> rows;
    recNos_.clear();
    DBSERVERR* ref = tableServers().GORMSERVER.get();
    if (group != kPlaceholder && ref && ref->isOpen()) {
        for (ref->goTop(); !ref->eof(); ref->skip()) {
            const std::string name = ref->get("YM_ADI");
            if (isBlankText(name)) continue;
            if (group != kAll && ref->get("GRUBU") != group) continue;
            rows.push_back({"F", threeDigits(ref->recNo()), name, ref->get("FIATI")});
            recNos_.push_back(ref->recNo());
        }
    }
    std::vector<std::string> keys;
    for (const auto& r : rows) keys.push_back(TRUPPERQO(r[2]));
    auto* fresh = new gui::ArrayServer(listFields(), std::move(rows), this);
    fresh->setOrder([keys](int a, int b) { return keys[a - 1] < keys[b - 1]; });
    fresh->goTop();
    BROWSER->use(fresh);
    delete list_;  // its checks go with it
    list_ = fresh;

    const char* captions[] = {"Sel", "Cod", "Feed Ing. Name", "Price"};
    const Qt::Alignment aligns[] = {Qt::AlignCenter, Qt::AlignCenter, Qt::AlignLeft | Qt::AlignVCenter,
                                    Qt::AlignRight | Qt::AlignVCenter};
    for (int pos = 1; pos <= 4; ++pos) {
        gui::GridColumn* c = BROWSER->column(pos);
        c->caption = captions[pos - 1];
        c->alignment = aligns[pos - 1];
    }
    BROWSER->column(3)->width = 250;
    picker::setUpCheckGrid(BROWSER, 0, picker::oddPosition);
    BROWSER->recalculate();
    BROWSER->setCurrentColumn(3);
    BROWSER->refresh();
    BROWSER->setFocus();
}

// ---------------------------------------------------------------- search

void DATADLGSENSITIVESEARCH::SEARCHOPEN(int column) {
    pending_ = true;
    const int width = list_ && column >= 1 && column <= list_->fieldCount()
                          ? list_->dbStruct()[static_cast<std::size_t>(column - 1)].length
                          : 30;
    SEARCHFIELD->setMaxLength(width);
    SEARCHFIELD->clear();
    SEARCHCAPTION->show();
    SEARCHFIELD->show();
    OSEARCH->show();
    SEARCHFIELD->setFocus();
}

void DATADLGSENSITIVESEARCH::SEARCHCLOSE() {
    SEARCHCAPTION->hide();
    SEARCHFIELD->hide();
    OSEARCH->hide();
}

void DATADLGSENSITIVESEARCH::SEARCH() {
    search::Outcome o;
    const int column = BROWSER->currentColumn();
    if (hasRows() && column >= 1) {
        std::vector<search::Row> rows;
        for (int rec : list_->order()) rows.push_back({list_->get(rec, "YMNAME"), list_->logical(rec, 1)});
        const gui::GridColumn* c = BROWSER->column(column);
        const bool logical = c && c->field > 0 && list_->fieldType(c->field) == 'L';
        const int current = BROWSER->currentRecNo() > 0 ? list_->rowOfRecord(BROWSER->currentRecNo()) : -1;
        o = search::find(rows, logical ? search::Column::Logical : search::Column::Text,
                         gui::fromQ(SEARCHFIELD->text()), pending_, current);
        if (o.row >= 0) BROWSER->gotoRecord(list_->recordOfRow(o.row));
    }
    pending_ = o.pending;
    if (!o.found) QApplication::beep();
    if (!SEARCHFIELD->isHidden()) SEARCHFIELD->setFocus();
}

void DATADLGSENSITIVESEARCH::moveGrid(int rows) {
    if (!hasRows()) return;
    const int count = static_cast<int>(list_->order().size());
    const int now = BROWSER->currentRecNo() > 0 ? list_->rowOfRecord(BROWSER->currentRecNo()) : 0;
    BROWSER->gotoRecord(list_->recordOfRow(std::clamp(now + rows, 0, count - 1)));
}

int DATADLGSENSITIVESEARCH::pageRows() const {
    const int row = std::max(1, BROWSER->verticalHeader()->defaultSectionSize());
    return std::max(1, BROWSER->viewport()->height() / row - 1);
}

bool DATADLGSENSITIVESEARCH::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const QString text = key->text();
    if (watched == BROWSER) {
        if (!plain || text.isEmpty()) return false;
        const search::Answer a = search::keyAction({search::From::Grid, search::Kind::Character,
                                                    static_cast<int>(text.at(0).unicode()), false},
                                                   hasRows(), BROWSER->currentColumn());
        if (a.action != search::Action::Open) return false;
        SEARCHOPEN(BROWSER->currentColumn());
        SEARCHFIELD->insert(text);
        return true;
    }
    if (watched != SEARCHFIELD) return QDialog::eventFilter(watched, event);
    search::Key k{search::From::Field, search::Kind::Character, 0, false};
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: k.code = 13; break;
    case Qt::Key_Escape: k.code = 27; break;
    case Qt::Key_Up: k = {search::From::Field, search::Kind::KeyDown, search::KeyUp, false}; break;
    case Qt::Key_Down: k = {search::From::Field, search::Kind::KeyDown, search::KeyDown, false}; break;
    case Qt::Key_PageUp: k = {search::From::Field, search::Kind::KeyDown, search::KeyPageUp, false}; break;
    case Qt::Key_PageDown: k = {search::From::Field, search::Kind::KeyDown, search::KeyPageDown, false}; break;
    default:
        if (text.isEmpty()) return false;
        k.code = static_cast<int>(text.at(0).unicode());
    }
    const search::Answer a = search::keyAction(k, hasRows(), BROWSER->currentColumn());
    switch (a.action) {
    case search::Action::Search: SEARCH(); break;
    case search::Action::Close:
        SEARCHCLOSE();
        BROWSER->setFocus();
        break;
    case search::Action::MarkPending: pending_ = true; break;
    case search::Action::LineBack: moveGrid(-1); break;
    case search::Action::LineForward: moveGrid(1); break;
    case search::Action::PageBack: moveGrid(-pageRows()); break;
    case search::Action::PageForward: moveGrid(pageRows()); break;
    default: break;
    }
    return a.consumed;
}

// ---------------------------------------------------------------- checks

void DATADLGSENSITIVESEARCH::CHKSELECT() {
    if (!hasRows()) return;
    picker::toggleCurrent(BROWSER, "CHCK");
    BROWSER->setCurrentColumn(3);
}

void DATADLGSENSITIVESEARCH::PBHSEC() {
    picker::setAllChecks(BROWSER, "CHCK", true);
    selectionChanged_ = true;
}

void DATADLGSENSITIVESEARCH::PBHKALDIR() {
    picker::setAllChecks(BROWSER, "CHCK", false);
    selectionChanged_ = false;
}

bool DATADLGSENSITIVESEARCH::CHKSTATUS() const { return !picker::checkedRecords(list_, "CHCK").empty(); }

// ---------------------------------------------------------------- ending

void DATADLGSENSITIVESEARCH::PBEKLE() {
    if (!addChecked()) return;
    SERVERCLOSE();
    if (!ended_) {
        ended_ = true;
        done(1);
    }
}

bool DATADLGSENSITIVESEARCH::addChecked() {
    NRESULT = 0;
    if (selectionChanged_) {
        std::vector<std::uint32_t> chosen;
        for (int rec : picker::checkedRecords(list_, "CHCK")) {
            const std::uint32_t r = recNos_[static_cast<std::size_t>(rec - 1)];
            if (std::find(chosen.begin(), chosen.end(), r) == chosen.end()) chosen.push_back(r);
        }
        if (!chosen.empty()) {
            const AddResult r = AMAT_YMEKLE_KY(static_cast<QWidget*>(this), *tableServers().GORMSERVER, chosen,
                                               definitions_);
            // A refused add changed nothing: the user may uncheck and try again.
            if (r.end == AddResult::End::Refused) return false;
            if (r.done()) NRESULT = 1;
        }
        selectionChanged_ = false;
    }
    return true;
}

bool DATADLGSENSITIVESEARCH::SONKONT() {
    NRESULT = 0;
    // Yes adds as Add does, and a refused add keeps the dialog open with its
    // checks, as Add does.
    const bool closes = answerSaveQuestion(
        {.owner = static_cast<QWidget*>(this),
         .question = "There are selected feed ingredients!\r\n\r\nWould you add it to the active matrix?",
         .changed = selectionChanged_ && CHKSTATUS(),
         .save = [this] { return addChecked(); }});
    if (!closes) return false;
    SERVERCLOSE();
    return true;
}

void DATADLGSENSITIVESEARCH::PBIPTAL() {
    if (ended_) return;
    if (!SONKONT()) return;
    ended_ = true;
    done(0);
}

void DATADLGSENSITIVESEARCH::reject() { PBIPTAL(); }

void DATADLGSENSITIVESEARCH::SERVERCLOSE() { picker::closeReferenceServers(); }

}  // namespace tarvo
