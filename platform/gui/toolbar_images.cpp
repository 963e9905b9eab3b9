#include "platform/gui/toolbar_images.h"

#include <QStyle>

#include "platform/gui/images.h"

namespace tarvo::gui {

QIcon toolbarIcon(QStyle* style, int image) {
    struct Pic {
        int image;
        const char* name;  // the program's picture; "" for none
        const char* theme;  // a desktop theme's icon; "" for none
        QStyle::StandardPixmap fallback;
    };
    static const Pic pics[] = {
        {43, "EXIS", "", QStyle::SP_DialogCloseButton},
        {1, "ICON_NEW", "", QStyle::SP_FileIcon},
        {2, "", "", QStyle::SP_DialogOpenButton},
        {3, "COPKUTUX", "", QStyle::SP_DialogDiscardButton},
        {4, "DISKUP", "", QStyle::SP_DialogSaveButton},
        {35, "", "", QStyle::SP_DriveFDIcon},
        {65, "ICON_DEPENSE", "", QStyle::SP_FileDialogDetailedView},
        {67, "ICON_COMPTES", "", QStyle::SP_FileDialogListView},
        {27, "HALICO", "", QStyle::SP_FileDialogContentsView},
        {64, "YMBM2", "", QStyle::SP_ArrowRight},
        {66, "YMYMG2", "", QStyle::SP_ArrowRight},
        {80, "YMYMK2", "", QStyle::SP_ArrowRight},
        {110, "BMBMO2", "", QStyle::SP_ArrowRight},
        {41, "ICON_AA", "", QStyle::SP_FileDialogInfoView},
        {81, "ICON_RECETTE", "", QStyle::SP_DirIcon},
        {84, "ICON_RECETTE2", "", QStyle::SP_DirLinkIcon},
        {59, "COKLUCP", "", QStyle::SP_TitleBarNormalButton},
        {91, "RUNMODE", "", QStyle::SP_MediaPlay},
        {6, "GREENNOTEPAD", "", QStyle::SP_FileDialogContentsView},
        {120, "ICOHELPUP", "", QStyle::SP_DialogHelpButton},
        {83, "COWCOW", "", QStyle::SP_DirHomeIcon},
        {88, "A1_FORUMLIB", "", QStyle::SP_FileDialogDetailedView},
        {87, "SPREDIT", "", QStyle::SP_FileDialogListView},
        {63, "LIGHTBULB", "", QStyle::SP_BrowserReload},
        // Edit commands, solve and calculator of the child windows.
        {101, "", "edit-cut", QStyle::SP_DialogDiscardButton},
        {31, "", "edit-copy", QStyle::SP_FileDialogNewFolder},
        {102, "", "edit-paste", QStyle::SP_DialogApplyButton},
        {69, "KAYEKLE", "list-add", QStyle::SP_FileDialogNewFolder},
        {121, "", "edit-delete", QStyle::SP_TrashIcon},
        {90, "RUNRUN", "", QStyle::SP_MediaPlay},
        {48, "HESMAK", "accessories-calculator", QStyle::SP_ComputerIcon},
        // Navigation and tools of the reference-matrix editor.
        {129, "", "go-first", QStyle::SP_MediaSkipBackward},
        {127, "", "go-up", QStyle::SP_ArrowUp},
        {128, "", "go-down", QStyle::SP_ArrowDown},
        {130, "", "go-last", QStyle::SP_MediaSkipForward},
        {108, "", "", QStyle::SP_FileDialogDetailedView},
        {32, "", "", QStyle::SP_FileDialogInfoView},
        {106, "", "", QStyle::SP_ArrowRight},
        {89, "", "", QStyle::SP_FileDialogListView},
    };
    for (const Pic& p : pics) {
        if (p.image != image) continue;
        if (*p.name) {
            const QPixmap pm = loadPixmap(p.name, 20, 20);
            if (!pm.isNull()) return QIcon(pm);
        }
        if (*p.theme) {
            const QIcon themed = QIcon::fromTheme(QString::fromLatin1(p.theme));
            if (!themed.isNull()) return themed;
        }
        return style->standardIcon(p.fallback);
    }
    return style->standardIcon(QStyle::SP_TitleBarMenuButton);
}

}  // namespace tarvo::gui
