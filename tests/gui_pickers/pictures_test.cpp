/*
 * Builds a small reference database, opens each picker and small dialog in a typical state, and
 * saves a picture of it for a look by eye. The states include a filtered group with a checked row
 * and the search open, a checked nutrient, an existing group, a new-file form, a value prompt,
 * column arithmetic, two choice lists, and right-aligned number and date fields. picture shows the
 * widget, lets pending events run, grabs it, and saves it under a "pickers_" name.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPixmap>

#include "dialogs/choice_lists.h"
#include "dialogs/pickers.h"
#include "dialogs/right_sle.h"
#include "dialogs/small_dialogs.h"
#include "gui_grid/grid_helpers.h"
#include "platform/gui/qtext.h"
#include "reference_data.h"
#include "support/temp_folders.h"

using namespace tarvo;

namespace {

// Showing and settling before the grab lets layout and painting finish. Hiding afterwards keeps
// each picture to one dialog.
void picture(QWidget& w, const char* name) {
    w.show();
    gridtest::settle();
    const QPixmap pm = w.grab();
    ASSERT_FALSE(pm.isNull());
    EXPECT_TRUE(pm.save(tarvo::gui::pathToQ(tarvo::test::picturePath(std::string("pickers_") + name))));
    w.hide();
}

// Pictures of the dialogs for a look by eye; the test only checks that
// they were made.
TEST(PickerPictures, EveryDialogIsGrabbed) {
    pickertest::ReferenceFolder ref;
    ref.referenceMatrix();
    ref.nutrientDefinitions();
    ref.animalTypes({{1, "BROILER"}, {4, "DAIRY CATTLE"}});
    ref.feedCatalogue({{"LAMB 1", "LAMB.VQD"}});
    {
        DATADLGSENSITIVESEARCH d(nullptr);
        d.CBGROUPS->setCurrentIndex(1);
        gridtest::settle();
        d.BROWSER->gotoRecord(d.BROWSER->server()->order()[2]);
        d.CHKSELECT();
        d.show();
        gridtest::key(d.BROWSER, Qt::Key_S, "s");
        picture(d, "ingredients");
        // The search is closed after the picture and before the dialog goes out of scope.
        d.SEARCHCLOSE();
    }
    {
        BBESMADEKLE_DLG d(nullptr);
        d.BROWSER->gotoRecord(3);
        d.CHKSELECT();
        picture(d, "nutrients");
    }
    // The group dialog reads names and membership from the model. This one-row matrix makes the
    // first two ingredients members of group 1.
    model().GAYMNAMES.assign({"ARPA", "MISIR", "KEPEK", "SOYA", "MELAS"});
    model().GAYMGMAT.assign({{"1.0000", "1.0000", "0.0000", "0.0000", "0.0000"}});
    {
        GRUP_BELIR_DLG d(nullptr, GroupToEdit{1, "CEREALS"});
        picture(d, "group");
    }
    {
        YENIDOSYADLG d(nullptr);
        d.SLE_KYKODU->setText("BROILER 2");
        d.SLE_DADI->setText("Broiler grower");
        picture(d, "new");
    }
    {
        MBM_WIND d(nullptr, "MISIR->CP Value Enter:", "     8.0000");
        picture(d, "value");
    }
    {
        COLONMATHS d(nullptr, {"KOD", "YM_ADI", "DM", "CP", "ME"});
        picture(d, "arithmetic");
    }
    {
        BCHOICE one(nullptr, "Numerator Selection", {"DM", "CP", "ME", "CA"});
        one.BROWSER->gotoRecord(2);
        one.CHKSELECT();
        picture(one, "choice");
        BMARKTOPBOT many(nullptr, "Select Affiliated Nut.", {"DM", "CP", "ME", "CA"});
        many.PBHSEC();
        picture(many, "marks");
    }
    {
        QWidget box;
        auto* n = new RIGHTSLE(&box);
        // The spec gives the same type letter, width and decimals as the table fields. The two
        // fields are children of box, which owns them.
        n->setFieldSpec({'N', 10, 2});
        n->setValue(1234.5);
        n->setGeometry(4, 4, 160, 22);
        auto* d = new RIGHTSLE(&box);
        d->setFieldSpec({'D', 10, 0});
        d->setText("31/12/2024");
        d->setGeometry(4, 30, 160, 22);
        box.resize(170, 56);
        picture(box, "fields");
    }
}

}  // namespace
