/*
 * Sums the directory entry sizes of a share bank into logo and non-logo totals. An entry counts as
 * logo when any logo sub-file in kSubFiles has its tag. The header overhead reported is the
 * directory length plus the fixed image overhead.
 */
#include "../sharebank/sharebank_image.h"
#include "../sharebank/sharebank_layout.h"
#include "logo_ops.h"

namespace krx {

int getLogoSize(void *owner, const char *ssuPath, unsigned int *headerOverhead,
                unsigned int *logoSize, unsigned int *nonLogoSize) {
    // The download rules need these numbers, so problems are reported even without a window.
    const auto view = openShareBank(owner, ssuPath, Reporting::Always);
    // On failure 0 is returned and no output is touched; on success null outputs are skipped.
    if (!view)
        return 0;
    uint32_t logos = 0;
    uint32_t others = 0;
    for (const DirEntry &e : directoryEntries(*view)) {
        bool isLogo = false;
        for (const sbk::SubFile &sub : sbk::kSubFiles)
            isLogo = isLogo || (sub.logo && sub.tag == e.tag);
        (isLogo ? logos : others) += e.size;
    }
    if (headerOverhead)
        *headerOverhead = view->dirLen + static_cast<uint32_t>(sbk::kImageOverhead);
    if (logoSize)
        *logoSize = logos;
    if (nonLogoSize)
        *nonLogoSize = others;
    return 1;
}

} // namespace krx
