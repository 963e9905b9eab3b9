/*
 * Builds two read-only breakdown dialogs on one base. BreakdownDialog supplies the grid and the Ok
 * button. Each subclass constructor calls POSTINIT, which fetches rows from the open problem, then
 * calls showRows, then setColumn for each field, then finish. setColumn must come after showRows,
 * because columns exist only once the grid uses its server. finish comes last, so that it works
 * out widths over the final captions. When the fetch yields nothing, POSTINIT returns early and
 * the grid stays without columns.
 */
#include "dialogs/result_dialogs.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/image_classes.h"
#include "foundation/result_breakdown.h"
#include "platform/gui/dialog_look.h"

namespace tarvo {

namespace {

// One style serves the caption and footer bands: bold 8-point Arial on predefined colours 0 and 3,
// with the alignment the caller gives.
gui::BandStyle bandStyle(Qt::Alignment align) {
    QFont f(QStringLiteral("Arial"), 8);
    f.setBold(true);
    return {f, gui::predefinedColour(0), gui::predefinedColour(3), align};
}

}  // namespace

// ---------------------------------------------------------------- common part

BreakdownDialog::BreakdownDialog(QWidget* owner, const char* objectName, const char* caption)
    : QDialog(owner) {
    setObjectName(objectName);
    setWindowTitle(caption);
    setAccessibleName(caption);
    setWindowIcon(KRVLU27());
    gui::applyDialogBackground(this);

    BROWSER = new gui::Grid(this);
    BROWSER->setObjectName("BROWSER");
    BROWSER->setFrameShape(QFrame::StyledPanel);
    OTAMAM = gui::imageButton(this, "TAMAM", KRVIPTAL2(), "Ok", 38, 37);
    connect(OTAMAM, &QPushButton::clicked, this, &BreakdownDialog::TAMAM);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(6, 5, 6, 5);
    box->addWidget(BROWSER, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OTAMAM);
    buttons->addStretch();
    box->addLayout(buttons);
    resize(368, 400);
}

void BreakdownDialog::TAMAM() { accept(); }

void BreakdownDialog::showRows(std::vector<gui::FieldDesc> fields, std::vector<gui::Row> rows, int captionHeight) {
    // The server has the dialog as its parent, so it lives exactly as long as the dialog.
    auto* server = new gui::ArrayServer(std::move(fields), std::move(rows), this);
    BROWSER->use(server);
    BROWSER->setEditable(false);
    BROWSER->setDataAlignment(Qt::AlignRight | Qt::AlignVCenter);
    BROWSER->setCaptionStyle(bandStyle(Qt::AlignCenter));
    BROWSER->setCaptionHeight(captionHeight);
    // Every record with an odd number on the yellow of the predefined colours.
    BROWSER->addRowRule({[](const gui::ArrayServer&, int rec) { return rec % 2 > 0; }, std::nullopt,
                         gui::predefinedColour(6)});
}

void BreakdownDialog::setColumn(const char* field, const char* caption, Qt::Alignment align) {
    gui::GridColumn* c = BROWSER->getOpenColumn(field);
    // A field name the grid does not hold is skipped without effect.
    if (!c) return;
    c->caption = caption;
    // Vertical centring is always added to whatever horizontal alignment the caller passes.
    c->alignment = align | Qt::AlignVCenter;
    c->captionAlignment = Qt::AlignCenter;
}

void BreakdownDialog::finish() {
    BROWSER->recalculate();
    // Column 2 is made current before the refresh, so the first paint already shows it selected.
    BROWSER->setCurrentColumn(2);
    BROWSER->refresh();
    BROWSER->setFocus();
}

// ---------------------------------------------------------------- participation

HANYM_KATILIYOR_DDLG::HANYM_KATILIYOR_DDLG(QWidget* owner, const std::vector<std::string>& argument)
    : BreakdownDialog(owner, "HANYM_KATILIYOR_DDLG", "Ingredient Participations in the Nutrient Solution") {
    POSTINIT(argument);
}

void HANYM_KATILIYOR_DDLG::POSTINIT(const std::vector<std::string>& argument) {
    // Missing elements become empty strings, so a short argument such as {"Protein"} reaches
    // participationTable with an empty solution text.
    const std::string name = argument.size() > 0 ? argument[0] : std::string();
    const std::string value = argument.size() > 1 ? argument[1] : std::string();
    const std::optional<ParticipationTable> table = participationTable(name, value);
    // Without a table no columns, footer or row rule are set up at all.
    if (!table) return;
    // Every field is of type 'C', so all values arrive as text. The caption band is 32 high to
    // hold the two-line captions below.
    showRows({{"NUM", 'C', 2, 0}, {"YMNAME", 'C', 30, 0}, {"YMCOZM", 'C', 11, 3}, {"KRATIO", 'C', 8, 3}},
             table->rows, 32);
    // The leading "\r\n" puts a one-line caption on the second line, level with the lower half of
    // two-line captions such as "Solution,\r\n%".
    setColumn("NUM", "\r\nNo", Qt::AlignHCenter);
    setColumn("YMNAME", "\r\nFeed Ingredient Name", Qt::AlignLeft);
    setColumn("YMCOZM", "Solution,\r\n%", Qt::AlignRight);
    setColumn("KRATIO", "Attendance,\r\n%", Qt::AlignRight);
    const std::vector<std::string> footer = participationFooter(*table);
    // Footer cells are numbered from 1, so footer[0] lands in column 1.
    for (std::size_t i = 0; i < footer.size(); ++i) BROWSER->setFooter(static_cast<int>(i) + 1, footer[i]);
    BROWSER->setFooterStyle(bandStyle(Qt::AlignRight | Qt::AlignVCenter));
    BROWSER->setFooterHeight(18);
    finish();
}

// ---------------------------------------------------------------- content

YM_BM_MUHT_GOR_DLG::YM_BM_MUHT_GOR_DLG(QWidget* owner, const std::string& argument)
    : BreakdownDialog(owner, "YM_BM_MUHT_GOR_DLG", "Nutrient Content of the Selected Ingredient") {
    POSTINIT(argument);
}

void YM_BM_MUHT_GOR_DLG::POSTINIT(const std::string& argument) {
    std::optional<std::vector<std::vector<std::string>>> rows = contentRows(argument);
    // An unknown ingredient name leaves the dialog with an empty grid. Its captions here fit on
    // one line, hence the caption band only 20 high.
    if (!rows) return;
    showRows({{"NUM", 'C', 2, 0},
              {"BMNAME", 'C', 15, 0},
              {"BMUNIT", 'C', 11, 0},
              {"BMISVAL", 'C', 11, 4},
              {"BMDMVAL", 'C', 11, 4}},
             std::move(*rows), 20);
    setColumn("NUM", "No", Qt::AlignHCenter);
    setColumn("BMNAME", "Nutrient Name", Qt::AlignLeft);
    setColumn("BMUNIT", "Unit", Qt::AlignLeft);
    setColumn("BMISVAL", "As Is", Qt::AlignRight);
    setColumn("BMDMVAL", "in DM", Qt::AlignRight);
    finish();
}

}  // namespace tarvo
