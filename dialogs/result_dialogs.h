#pragma once
// The two read-only dialogs that look behind one row of a formulation grid.
//
//   // a nutrient row, once a solve has been made:
//   if (participationAvailable(server->recCount() > 0)) {
//       HANYM_KATILIYOR_DDLG share(this, {nutrientName, nutrientSolutionText});
//       share.exec();
//   }
//   // an ingredient row, with or without a solve:
//   YM_BM_MUHT_GOR_DLG content(this, trimmedIngredientName);
//   content.exec();
//
// The entry, two-pane and compact windows open them alike; they read the
// open problem (foundation/result_breakdown.h), change nothing and return
// nothing. A blank solution text, or a name the problem does not hold,
// leaves the grid empty, without columns.
#include <QDialog>
#include <string>
#include <vector>

#include "platform/gui/grid/array_server.h"
#include "platform/gui/grid/grid.h"

class QPushButton;

namespace tarvo {

// What both dialogs share: the grid over the rows, the one button that
// closes, the caption and icons.
class BreakdownDialog : public QDialog {
    Q_OBJECT
public:
    gui::Grid* BROWSER = nullptr;
    QPushButton* OTAMAM = nullptr;

public slots:
    // The button's command: closes the dialog.
    void TAMAM();

protected:
    BreakdownDialog(QWidget* owner, const char* objectName, const char* caption);
    // Shows `rows` over `fields` with the dialog's common look; the caption
    // band `captionHeight` high.
    void showRows(std::vector<gui::FieldDesc> fields, std::vector<gui::Row> rows, int captionHeight);
    // A column's caption and alignment (data and caption).
    void setColumn(const char* field, const char* caption, Qt::Alignment align);
    // Final set-up: widths fitted, the second column current, focus.
    void finish();
};

// "Ingredient Participations in the Nutrient Solution": per ingredient of
// the solution its share and its part of the nutrient's solution value.
class HANYM_KATILIYOR_DDLG : public BreakdownDialog {
    Q_OBJECT
public:
    // argument: {nutrient name, the nutrient's solution text}.
    HANYM_KATILIYOR_DDLG(QWidget* owner, const std::vector<std::string>& argument);

private:
    void POSTINIT(const std::vector<std::string>& argument);
};

// "Nutrient Content of the Selected Ingredient": every nutrient of the
// problem as stored and on a 100 % dry-matter basis.
class YM_BM_MUHT_GOR_DLG : public BreakdownDialog {
    Q_OBJECT
public:
    // argument: the ingredient's name.
    YM_BM_MUHT_GOR_DLG(QWidget* owner, const std::string& argument);

private:
    void POSTINIT(const std::string& argument);
};

}  // namespace tarvo
