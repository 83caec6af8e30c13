// XModem frame helpers shared by the program and the simulated box.
//
// Command frame (132 bytes), built by XModemCreateInfoFrame; it has the shape of a
// 128-byte XModem block so that the box can read it with its ordinary block reader:
//
//   offset  size  content
//   0       1     SOH (0x01)
//   1       1     frame type (0 receive request, 1 send request, 2 product information
//                 request, 4 disconnect)
//   2       1     255 - frame type
//   3       80    payload (an SSU header, or filler)
//   83      48    0xFF
//   131     1     8-bit arithmetic sum of the 128 bytes at offsets 3..130
//
// Data block (1029 bytes), built by XModemCreateOneBlock: STX, block number, 255 - number,
// 1024 data bytes, CRC-16/XMODEM (poly 0x1021, init 0) high byte, low byte. Short blocks
// (SOH, number, complement, 128 bytes, 8-bit sum) are checked with XModem_CompareCheckSum.
#pragma once

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    XMODEM_SOH = 0x01,
    XMODEM_STX = 0x02,
    XMODEM_EOT = 0x04,
    XMODEM_ACK = 0x06,
    XMODEM_NAK = 0x15,
    XMODEM_CAN = 0x18,
    XMODEM_CRC_REQUEST = 0x43, /* "C" */
    XMODEM_CR = 0x0D,
    XMODEM_SUB = 0x1A,
};

enum {
    XMODEM_FRAME_SIZE = 132,
    XMODEM_FRAME_PAYLOAD = 80,
    XMODEM_SHORT_DATA = 128,
    XMODEM_BLOCK_DATA = 1024,
    XMODEM_BLOCK_SIZE = 1029,
    XMODEM_SHORT_BLOCK_SIZE = 132,
};

/* The box's answers around a transfer, besides ACK, NAK and CAN. */
enum {
    XMODEM_STB_WRITING = 0xAA,         /* writing flash; repeated while it works */
    XMODEM_STB_UPDATE_OK = 0xAB,       /* the file is in flash */
    XMODEM_STB_REFUSED = 0xAC,         /* request or update refused */
    XMODEM_STB_ACCEPTED = 0xAE,        /* send request accepted */
    XMODEM_STB_ADDRESS_REFUSED = 0xAF, /* the header's address does not fit the flash */
};

/* Command frame types. */
enum {
    XMODEM_FRAME_RECEIVE = 0,
    XMODEM_FRAME_SEND = 1,
    XMODEM_FRAME_PRODUCT_INFO = 2,
    XMODEM_FRAME_DISCONNECT = 4,
};

/* Fills frame[0..131] from an 80-byte payload. Returns 132, or 0 when a pointer is null
 * or the type does not fit in a byte. */
int XModemCreateInfoFrame(int frameType, const unsigned char *payload, unsigned char *frame);

/* Fills out[0..1028] with one STX block. dataLen must be 1024. Returns 1029, or 0 on a
 * bad argument. The block number is taken modulo 256. */
int XModemCreateOneBlock(int blockNo, int dataLen, const unsigned char *data, unsigned char *out);

/* Checks the one-byte check value of a short block. mode 0: 8-bit arithmetic sum of the
 * data. Each block is checked on its own, so lastCrc is not used (kept for callers that
 * pass the running value). Returns non-zero when the check byte is right. */
int XModem_CompareCheckSum(int mode, const unsigned char *data, int len, unsigned char check,
                           unsigned short lastCrc);

/* mode -1: CRC-16/XMODEM of the data; mode 0: 8-bit arithmetic sum. Any other mode, a null
 * pointer or a negative length gives 0. */
unsigned short xmodem_cal_chksum(int mode, const unsigned char *data, int len);

#ifdef __cplusplus
}
#endif
