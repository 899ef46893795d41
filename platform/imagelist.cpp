/*
 * Each name's resource is loaded and keyed, and missing names keep a null entry so indices stay
 * aligned with the names.
 */
#include "platform/imagelist.h"

#include "platform/graphics.h"

void TImageList::SetBitmaps(const QStringList& names) {
    names_ = names;
    images_.clear();
    for (const QString& n : names)
        images_.append(keyedByLowerLeft(loadBitmapResource(n)));
}
