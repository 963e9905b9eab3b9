#include "shell/toolbar_images.h"

#include <QPixmap>
#include <QStyle>

#include "platform/gui/images.h"

namespace tarvo::shell {

QIcon toolbarIcon(QStyle* style, int image) {
    struct Pic {
        int image;
        const char* name;
        QStyle::StandardPixmap fallback;
    };
    static const Pic pics[] = {
        {43, "EXIS", QStyle::SP_DialogCloseButton},
        {1, "ICON_NEW", QStyle::SP_FileIcon},
        {2, "", QStyle::SP_DialogOpenButton},
        {3, "COPKUTUX", QStyle::SP_DialogDiscardButton},
        {4, "DISKUP", QStyle::SP_DialogSaveButton},
        {35, "", QStyle::SP_DriveFDIcon},
        {65, "ICON_DEPENSE", QStyle::SP_FileDialogDetailedView},
        {67, "ICON_COMPTES", QStyle::SP_FileDialogListView},
        {27, "HALICO", QStyle::SP_FileDialogContentsView},
        {64, "YMBM2", QStyle::SP_ArrowRight},
        {66, "YMYMG2", QStyle::SP_ArrowRight},
        {80, "YMYMK2", QStyle::SP_ArrowRight},
        {110, "BMBMO2", QStyle::SP_ArrowRight},
        {41, "ICON_AA", QStyle::SP_FileDialogInfoView},
        {81, "ICON_RECETTE", QStyle::SP_DirIcon},
        {84, "ICON_RECETTE2", QStyle::SP_DirLinkIcon},
        {59, "COKLUCP", QStyle::SP_TitleBarNormalButton},
        {91, "RUNMODE", QStyle::SP_MediaPlay},
        {6, "GREENNOTEPAD", QStyle::SP_FileDialogContentsView},
        {120, "ICOHELPUP", QStyle::SP_DialogHelpButton},
        {83, "COWCOW", QStyle::SP_DirHomeIcon},
        {88, "A1_FORUMLIB", QStyle::SP_FileDialogDetailedView},
        {87, "SPREDIT", QStyle::SP_FileDialogListView},
        {63, "LIGHTBULB", QStyle::SP_BrowserReload},
        // The reference-matrix editor's toolbar.
        {129, "", QStyle::SP_MediaSkipBackward},
        {127, "", QStyle::SP_ArrowUp},
        {128, "", QStyle::SP_ArrowDown},
        {130, "", QStyle::SP_MediaSkipForward},
        {101, "", QStyle::SP_TrashIcon},
        {31, "", QStyle::SP_FileLinkIcon},
        {102, "", QStyle::SP_DialogApplyButton},
        {108, "", QStyle::SP_FileDialogDetailedView},
        {32, "", QStyle::SP_FileDialogInfoView},
        {69, "", QStyle::SP_FileDialogNewFolder},
        {106, "", QStyle::SP_ArrowRight},
        {121, "", QStyle::SP_DialogDiscardButton},
        {48, "", QStyle::SP_ComputerIcon},
        {89, "", QStyle::SP_FileDialogListView},
    };
    for (const Pic& p : pics) {
        if (p.image != image) continue;
        if (*p.name) {
            const QPixmap pm = gui::loadPixmap(p.name, 20, 20);
            if (!pm.isNull()) return QIcon(pm);
        }
        return style->standardIcon(p.fallback);
    }
    return style->standardIcon(QStyle::SP_TitleBarMenuButton);
}

}  // namespace tarvo::shell
