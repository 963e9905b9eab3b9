#include "platform/gui/toolbar_images.h"

#include "platform/gui/images.h"

namespace tarvo::gui {

const char* toolbarImageName(int image) {
    struct Pic {
        int image;
        const char* name;  // the program's picture
    };
    static const Pic pics[] = {
        {43, "EXIS"},
        {1, "ICON_NEW"},
        {2, "FILEOPEN"},
        {3, "FILECLOSE"},
        {4, "DISKUP"},
        {5, "PRINTERUP"},
        {35, "SAVEAS"},
        {100, "YMEKLE"},
        {65, "ICON_DEPENSE"},
        {67, "ICON_COMPTES"},
        {27, "HALICO"},
        {64, "YMBM2"},
        {66, "YMYMG2"},
        {80, "YMYMK2"},
        {110, "BMBMO2"},
        {41, "ICON_AA"},
        {81, "ICON_RECETTE"},
        {84, "ICON_RECETTE2"},
        {59, "COKLUCP"},
        {91, "RUNMODE"},
        {6, "GREENNOTEPAD"},
        {120, "ICOHELPUP"},
        {83, "COWCOW"},
        {88, "A1_FORUMLIB"},
        {87, "SPREDIT"},
        {63, "LIGHTBULB"},
        // Edit commands, solve and calculator of the child windows.
        {101, "EDITCUT"},
        {31, "EDITCOPY"},
        {102, "EDITPASTE"},
        {69, "KAYEKLE"},
        {121, "COPKUTUX"},
        {90, "RUNRUN"},
        {48, "HESMAK"},
        // The text editor's font and alignment.
        {12, "FONTSEL"},
        {21, "ALIGNLEFT"},
        {22, "ALIGNCENTER"},
        {23, "ALIGNRIGHT"},
        // Navigation and tools of the reference-matrix editor.
        {129, "RECFIRST"},
        {127, "RECPREV"},
        {128, "RECNEXT"},
        {130, "RECLAST"},
        {108, "FORMUP"},
        {32, "PYPYDUP"},
        {106, "ARAYAGIR"},
        {89, "COARITMEUP"},
    };
    for (const Pic& p : pics)
        if (p.image == image) return p.name;
    return nullptr;
}

QIcon toolbarIcon(int image) {
    const char* name = toolbarImageName(image);
    if (!name) return {};
    const QPixmap pm = loadPixmap(name, 20, 20);
    return pm.isNull() ? QIcon() : QIcon(pm);
}

}  // namespace tarvo::gui
