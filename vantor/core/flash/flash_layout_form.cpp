/*
 * Maps each field of the flash layout dialog to a label, a largest typed value and a place in
 * FlashLayout, and converts between the layout record and the text each field shows. Plain int32_t
 * fields are reached through the kNumbers table of member pointers and text fields through
 * textMember. The endian field and the two version fields are handled by hand in each converter.
 * layoutFieldAccepts takes its limit from flashLayoutFields, where 0 means no numeric check.
 * validateFlashLayoutForm runs Apply's checks in a fixed order and returns the first failure, with
 * the field that should get the cursor.
 */
#include "flash_layout_form.h"

#include "shell/number_text.h"

namespace vantor {

namespace {

// The largest value any address or size field accepts while typing; the same value is the
// no-layout limit in flash_layout_rules.h.
constexpr int64_t kAddressMax = 0x4000000;

// Pairs a field with a pointer to its int32_t member, so that reading and writing go through one
// table.
struct Member {
    LayoutField field;
    int32_t FlashLayout::*i32;
};

// Holds only the int32_t fields; DBVersion and ShareVersion are missing here because
// setLayoutField stores them through narrower casts.
const Member kNumbers[] = {
    {LayoutField::FlashSize, &FlashLayout::flashSize},
    {LayoutField::LoaderStart, &FlashLayout::loaderStart},
    {LayoutField::LoaderSize, &FlashLayout::loaderSize},
    {LayoutField::App1Start, &FlashLayout::app1Start},
    {LayoutField::App1Size, &FlashLayout::app1Size},
    {LayoutField::App2Start, &FlashLayout::app2Start},
    {LayoutField::App2Size, &FlashLayout::app2Size},
    {LayoutField::PrivateStart, &FlashLayout::privateStart},
    {LayoutField::PrivateSize, &FlashLayout::privateSize},
    {LayoutField::DBStart, &FlashLayout::dbStart},
    {LayoutField::DBSize, &FlashLayout::dbSize},
    {LayoutField::DBBackupSize, &FlashLayout::dbBackupSize},
    {LayoutField::ShareStart, &FlashLayout::shareStart},
    {LayoutField::ShareSize, &FlashLayout::shareSize},
    {LayoutField::LogoMinSize, &FlashLayout::logoMinSize},
};

// Linear search of kNumbers. It returns nullptr for text fields, Endian and the two versions, so
// every caller tests the result before using it.
int32_t FlashLayout::*numberMember(LayoutField f) {
    for (const Member &m : kNumbers)
        if (m.field == f)
            return m.i32;
    return nullptr;
}

// Returns a pointer into `l`, so one lookup serves both reading and assigning; nullptr means the
// field is not one of the four texts.
QString *textMember(FlashLayout &l, LayoutField f) {
    switch (f) {
    case LayoutField::VenderName:
        return &l.venderName;
    case LayoutField::ChipType:
        return &l.chipType;
    case LayoutField::ProductModel:
        return &l.productModel;
    case LayoutField::SoftwareVersion:
        return &l.softwareVersion;
    default:
        return nullptr;
    }
}

// A return of 0 covers both the text fields and the endian list (declared with max 0) and any
// field missing from the list; layoutFieldAccepts treats all of these as unchecked.
int64_t maxOf(LayoutField f) {
    for (const LayoutFieldDef &d : flashLayoutFields())
        if (d.field == f)
            return d.max;
    return 0;
}

} // namespace

// A function-local static, built on the first call and shared afterwards; the order of the list is
// the dialog's order.
const QList<LayoutFieldDef> &flashLayoutFields() {
    static const QList<LayoutFieldDef> kFields = {
        {LayoutField::Endian, "Endian:", 0},
        {LayoutField::VenderName, "Vender Name:", 0},
        {LayoutField::ChipType, "Chip Type:", 0},
        {LayoutField::ProductModel, "Product Model:", 0},
        {LayoutField::SoftwareVersion, "Software Version:", 0},
        {LayoutField::FlashSize, "Flash Size:", kAddressMax},
        {LayoutField::LoaderStart, "Loader Start:", kAddressMax},
        {LayoutField::LoaderSize, "Loader Size:", kAddressMax},
        {LayoutField::App1Start, "App1 Start:", kAddressMax},
        {LayoutField::App1Size, "App1 Size:", kAddressMax},
        {LayoutField::App2Start, "App2 Start:", kAddressMax},
        {LayoutField::App2Size, "App2 Size:", kAddressMax},
        {LayoutField::PrivateStart, " Private Start:", kAddressMax},
        {LayoutField::PrivateSize, " Private Size:", kAddressMax},
        {LayoutField::DBStart, "DB Start:", kAddressMax},
        {LayoutField::DBSize, "DB Size:", kAddressMax},
        {LayoutField::DBBackupSize, "DB Backup Size:", kAddressMax},
        {LayoutField::DBVersion, "DB Version:", 65535},
        {LayoutField::ShareStart, "Share Start:", kAddressMax},
        {LayoutField::ShareSize, "Share Size:", kAddressMax},
        {LayoutField::ShareVersion, "Share Version:", 255},
        {LayoutField::LogoMinSize, "LogoMinSize:", kAddressMax},
    };
    return kFields;
}

// For example, with DBVersion (max 65535), "70000" and "-1" are rejected, text that does not parse
// is rejected, and "" is accepted.
bool layoutFieldAccepts(LayoutField field, const QString &text) {
    const int64_t max = maxOf(field);
    if (max == 0)
        return true;
    // Blank or whitespace-only text is accepted so the user can clear a field while typing;
    // setLayoutField then stores 0.
    if (text.trimmed().isEmpty())
        return true;
    const std::optional<int32_t> v = parseNumberText(text);
    return v && *v >= 0 && *v <= max;
}

QString layoutFieldText(const FlashLayout &l, LayoutField f) {
    // Only bit 0x80 of endianByte counts: 0x80 and 0x83 both show "LITTLE", and any value below
    // 0x80 shows "BIG".
    if (f == LayoutField::Endian)
        return (l.endianByte & 0x80) ? QStringLiteral("LITTLE") : QStringLiteral("BIG");
    // The const_cast only lets this function reuse textMember; the string is only read here.
    if (const QString *t = textMember(const_cast<FlashLayout &>(l), f))
        return *t;
    if (f == LayoutField::DBVersion)
        return formatNumberText(l.dbVersion);
    if (f == LayoutField::ShareVersion)
        return formatNumberText(l.shareVersion);
    if (auto m = numberMember(f))
        return formatNumberText(l.*m);
    return {};
}

// The checks run in this order: endian, then text fields, then numbers, because numberMember would
// return nullptr for the first two kinds.
void setLayoutField(FlashLayout &l, LayoutField f, const QString &text) {
    if (f == LayoutField::Endian) {
        // The match is exact and case-sensitive, and the text is not trimmed; any other text,
        // "little" included, means big-endian.
        const bool little = text == QLatin1String("LITTLE");
        l.endianByte = little ? 0x80 : 0;
        l.bigEndian = !little;
        return;
    }
    if (QString *t = textMember(l, f)) {
        *t = text.trimmed();
        return;
    }
    // Text that does not parse also becomes 0, the same as empty text. The version casts keep only
    // the low bits: 300 typed into ShareVersion would store 44, but layoutFieldAccepts rejects
    // anything above 255 before this point.
    const int32_t v = text.trimmed().isEmpty() ? 0 : parseNumberText(text).value_or(0);
    if (f == LayoutField::DBVersion)
        l.dbVersion = static_cast<uint16_t>(v);
    else if (f == LayoutField::ShareVersion)
        l.shareVersion = static_cast<uint8_t>(v);
    else if (auto m = numberMember(f))
        l.*m = v;
}

// The order is the four required texts, then each partition's end against the flash size, then the
// logo size against the share size, then the sum of all sizes.
std::optional<LayoutFormError> validateFlashLayoutForm(const FlashLayout &l) {
    const auto fail = [](LayoutField f, const char *text) {
        return std::optional<LayoutFormError>(LayoutFormError{f, QString::fromLatin1(text)});
    };
    if (l.venderName.isEmpty())
        return fail(LayoutField::VenderName, "Error: Vender Name can not be null!");
    if (l.chipType.isEmpty())
        return fail(LayoutField::ChipType, "Error: Chip Type can not be null!");
    if (l.productModel.isEmpty())
        return fail(LayoutField::ProductModel, "Error: Product Model can not be null!");
    if (l.softwareVersion.isEmpty())
        return fail(LayoutField::SoftwareVersion, "Error: Software Version can not be null!");
    // Sums in 64 bits: the fields can each be as large as the whole flash.
    const int64_t flash = l.flashSize;
    // Example: dbStart 0x10000, dbSize 0x20000 and backup 0x20000 end at 0x50000; against a flash
    // size of 0x40000 this check fails and puts the cursor on DB Start.
    if (int64_t{l.dbStart} + l.dbSize + l.dbBackupSize > flash)
        return fail(LayoutField::DBStart,
                    "Error: DB start address + DB size + Backup size > Total flash bank!");
    if (int64_t{l.shareStart} + l.shareSize > flash)
        return fail(LayoutField::ShareStart,
                    "Error: Share bank start address + Share size > Total flash bank!");
    // The share bank must be at least 100 larger than LogoMinSize: with a LogoMinSize of 1000, a
    // share size of 1099 fails and 1100 passes.
    if (int64_t{l.shareSize} < int64_t{l.logoMinSize} + 100)
        return fail(LayoutField::LogoMinSize, "Error: LogoMinSize+100 > Share bank size!");
    if (int64_t{l.loaderStart} + l.loaderSize > flash)
        return fail(LayoutField::LoaderStart,
                    "Error: Loader start address + Loader size > Total flash bank!");
    if (int64_t{l.app1Start} + l.app1Size > flash)
        return fail(LayoutField::App1Start,
                    "Error: App1 start address + App1 size > Total flash bank!");
    if (int64_t{l.app2Start} + l.app2Size > flash)
        return fail(LayoutField::App2Start,
                    "Error: App2 start address + App2 size > Total flash bank!");
    if (int64_t{l.privateStart} + l.privateSize > flash)
        return fail(LayoutField::PrivateStart, "Error:  Private Data start address +  Private "
                                               "Data size > Total flash bank!");
    // Only sizes are added here; starts and overlaps between partitions are not checked by this
    // function.
    const int64_t sum = int64_t{l.loaderSize} + l.app1Size + l.app2Size + l.dbSize +
                        l.dbBackupSize + l.shareSize + l.privateSize;
    if (sum > flash)
        return fail(LayoutField::FlashSize,
                    "Error: All banks' sum is bigger than total flash bank!");
    return std::nullopt;
}

} // namespace vantor
