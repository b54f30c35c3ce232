// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line settings of a serial port: rate, parity, data bits, stop bits.

namespace orv {

enum class SerialParity { None, Odd, Even, Mark, Space };
enum class SerialStopBits { One, OneAndHalf, Two };

struct LineSettings {
    int baud = 115200;
    SerialParity parity = SerialParity::None;
    int dataBits = 8;  // 5..8
    SerialStopBits stopBits = SerialStopBits::One;

    // The parity letter of the port settings, upper-cased first: 'E' even,
    // 'M' mark, 'O' odd, 'S' space, any other letter none.
    static SerialParity ParityFromLetter(char letter);
    // The stop-bits code of the port settings: 1 one and a half, 2 two, any
    // other value one.
    static SerialStopBits StopBitsFromCode(int code);
};

inline SerialParity LineSettings::ParityFromLetter(char letter) {
    switch (letter) {
        case 'E':
        case 'e':
            return SerialParity::Even;
        case 'M':
        case 'm':
            return SerialParity::Mark;
        case 'O':
        case 'o':
            return SerialParity::Odd;
        case 'S':
        case 's':
            return SerialParity::Space;
        default:
            return SerialParity::None;
    }
}

inline SerialStopBits LineSettings::StopBitsFromCode(int code) {
    switch (code) {
        case 1:
            return SerialStopBits::OneAndHalf;
        case 2:
            return SerialStopBits::Two;
        default:
            return SerialStopBits::One;
    }
}

}  // namespace orv
