// The fields of the "Flash Configuration" dialog over the flash layout record: which text
// each field holds, what a field accepts while typing, and the checks Apply runs in order.
#pragma once

#include "flash_layout.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

namespace vantor {

enum class LayoutField {
    Endian,
    VenderName,
    ChipType,
    ProductModel,
    SoftwareVersion,
    FlashSize,
    LoaderStart,
    LoaderSize,
    App1Start,
    App1Size,
    App2Start,
    App2Size,
    PrivateStart,
    PrivateSize,
    DBStart,
    DBSize,
    DBBackupSize,
    DBVersion,
    ShareStart,
    ShareSize,
    ShareVersion,
    LogoMinSize,
};

struct LayoutFieldDef {
    LayoutField field;
    const char *label;
    int64_t max; // 0 for a text field (and the endian list)
};

// Every field of the dialog in its order, with its label and largest typed value.
const QList<LayoutFieldDef> &flashLayoutFields();

// What a number field accepts as typed: empty, or a number of the number entry forms
// between 0 and the field's maximum.
bool layoutFieldAccepts(LayoutField field, const QString &text);

// The field's text for a layout ("BIG"/"LITTLE", a text, or a number in display form).
QString layoutFieldText(const FlashLayout &layout, LayoutField field);

// A copy of `base` with the field set from its text (an empty number counts as 0; "LITTLE"
// sets EndianByte 0x80 and BigEndian false, anything else 0 and true).
void setLayoutField(FlashLayout &layout, LayoutField field, const QString &text);

struct LayoutFormError {
    LayoutField field; // where the cursor goes
    QString message;
};

// The checks of Apply, in order; the first failure, or nothing when the layout passes.
std::optional<LayoutFormError> validateFlashLayoutForm(const FlashLayout &layout);

} // namespace vantor
