/*
 * Turns an SsuHeader into the display texts of the File Header Info dialog and supplies the file
 * type names indexed by type code. The table holds eleven names with index 9 empty, and the dialog
 * lists only codes 0 to 8.
 */
#include "file_header_info.h"

#include "../shell/number_text.h"

#include <array>

namespace vantor {

namespace {

constexpr std::array<const char *, 11> kTypeNames = {"Loader",
                                                     "opt1stApp",
                                                     "Second Application(OTA)",
                                                     "Private Data",
                                                     "DB",
                                                     "Backup DB",
                                                     "Share Bank",
                                                     "ALL",
                                                     "Customize",
                                                     "",
                                                     "defDB"};
constexpr int kListedTypes = 9; // the dialog lists 0 to 8

} // namespace

QString ssuFileTypeName(int fileType) {
    // Codes outside 0 to 10 give an empty name; 10 gives "defDB", though it is not listed.
    if (fileType < 0 || fileType >= static_cast<int>(kTypeNames.size()))
        return {};
    return QString::fromLatin1(kTypeNames[fileType]);
}

QStringList fileHeaderInfoTypeList() {
    QStringList out;
    for (int i = 0; i < kListedTypes; ++i)
        out << QString::fromLatin1(kTypeNames[i]);
    return out;
}

FileHeaderInfo fileHeaderInfo(const SsuHeader &h) {
    FileHeaderInfo info;
    info.vendor = h.venderName;
    info.chip = h.chipName;
    info.model = h.productModel;
    info.version = h.softwareVersion;
    // The unsigned fields are reinterpreted as int32_t for formatNumberText, so a value with the
    // top bit set is passed as a negative number.
    info.startAddress = formatNumberText(static_cast<int32_t>(h.startAddr));
    info.dataLength = formatNumberText(static_cast<int32_t>(h.fileLen));
    info.dataVersion = QString::number(h.dataVersion);
    // This is the same Flags bit that finishCreateWizard sets for little-endian.
    info.endian = (h.flags & 0x80) ? QStringLiteral("LITTLE") : QStringLiteral("BIG");
    // Codes 9 and 10 select no row even though ssuFileTypeName has a name for 10.
    info.typeIndex = h.fileType < kListedTypes ? h.fileType : -1;
    return info;
}

} // namespace vantor
