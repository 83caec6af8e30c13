// The benchmarks' full-capacity database (the built-in maxima): `networks` networks (the
// first 150 DVB-S, the rest DVB-T), 3450 transponders and 5090 services spread over them,
// 9 groups, 87 connections and 32 LNBs, as a big-endian record buffer.
#pragma once

#include <QByteArray>

inline constexpr int kTransponders = 3450, kServices = 5090;

QByteArray fullRecordBuffer(int networks);
