// The logic of the "Select Receive Type" dialog: which parts of the box can be asked for,
// what the customize fields accept, and the request its OK gives.
#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

#include "flash_layout.h"

namespace vantor {

class Prompter;

struct ReceiveTypeOption {
    QString label;
    int fileType;
    bool enabled;
};

// The options in dialog order, enabled by the layout's partition sizes; `preselected` is
// the index of "Database" when the box has a database, else -1.
struct ReceiveTypeChoices {
    QList<ReceiveTypeOption> options;
    int preselected = -1;
};

ReceiveTypeChoices receiveTypeChoices(const FlashLayout &layout);

// Index of the customize option (its fields are enabled only while it is chosen).
int customizeOptionIndex();

// Whether a customize field may hold the text as typed: empty, or a number of the number
// entry forms no larger than the box's flash size (64 MiB without box information).
bool customizeFieldAccepts(const QString &text, const FlashLayout &layout);

struct ReceiveRequest {
    int fileType = 0;
    uint32_t start = 0;  // customize only
    uint32_t length = 0; // customize only
};

enum class ReceiveTypeField { None, Start, Length };

// OK: the chosen option (-1 none) and the two fields. Nothing back means the dialog stays
// open with the focus in `focus`, or, with focus None, closes as cancelled.
std::optional<ReceiveRequest> acceptReceiveType(int chosen, const QString &startText,
                                                const QString &lengthText, Prompter &prompter,
                                                ReceiveTypeField &focus);

} // namespace vantor
