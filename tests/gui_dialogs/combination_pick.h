#pragma once
// Picks an ingredient for a row of the combination definition dialog as the
// user does: the name cell's drop-down opened, the name chosen, the edit
// committed.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>

#include <string>

#include "dialogs/komb_belir_dlg.h"
#include "platform/gui/qtext.h"

namespace tarvo::test {

inline void pickCombinationIngredient(KOMB_BELIR_DLG& d, int rec, const std::string& name) {
    d.BROWSER->gotoRecord(rec);
    d.BROWSER->setCurrentColumn(2);
    static_cast<QAbstractItemView*>(d.BROWSER)->edit(d.BROWSER->currentIndex());
    auto* box = qobject_cast<QComboBox*>(d.BROWSER->indexWidget(d.BROWSER->currentIndex()));
    ASSERT_NE(box, nullptr);
    const int i = box->findText(gui::toQ(name));
    ASSERT_GE(i, 0) << name;
    box->setCurrentIndex(i);
    emit box->activated(i);
    d.BROWSER->commitEdit();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace tarvo::test
