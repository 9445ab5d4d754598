#pragma once
#include <QString>

// Ends a run of the write handler with the platform's conversion error (a factory number that
// is not a number); the handler shows the text and nothing is sent or saved.
struct UvWriteStop {
    QString text;
};
