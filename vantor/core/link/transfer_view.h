// What the transfer window shows, kept by the send and receive steps and handed to the
// window whole at every change.
#pragma once

#include <QString>
#include <QtGlobal>

namespace vantor {

struct TransferView {
    enum Direction { kSend = 1, kReceive = 2 };
    Direction direction = kSend;
    QString caption;      // the window title
    QString pathName;     // "Pathname:"
    QString package;      // "Package:"
    QString retry;        // "Retry Count:"
    QString totalRetry;   // "Total Retry Count:"
    QString errorMessage; // "Error Message:"
    QString amount;       // "Send:" / "Receive:"
    QString elapsed;      // "Spend Time:" / "Timer:"
    QString remain;       // "Expect Remain Time:" (send)
    QString rate;         // "Transfer Rate:" / "Rate:"
    QString data;         // "Data:" (receive)
    QString percent;      // the label beside the progress bar
    int progress = 0;
    int progressMax = 0;
    bool progressVisible = true;
};

// ceiling(bytes / 1024) & "KB"
QString kbText(qint64 bytes);
// "HH:NN:SS"
QString hmsText(qint64 milliseconds);
// "###,###" & " bps", or "0 bps" when nothing moved.
QString rateText(qint64 bytes, qint64 milliseconds);
// Whole percent of value in max, with "%".
QString percentText(qint64 value, qint64 max);

} // namespace vantor
