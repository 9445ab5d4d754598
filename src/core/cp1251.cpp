#include "cp1251.h"
#include <QStringDecoder>
#include <QStringEncoder>

QByteArray toCp1251(const QString& text, bool* ok) {
    QStringEncoder enc("windows-1251");
    // A Qt built without the converter has no such encoder: nothing comes out.
    if (!enc.isValid()) {
        if (ok)
            *ok = false;
        return {};
    }
    QByteArray out = enc.encode(text);
    if (ok)
        *ok = enc.isValid() && !enc.hasError();
    return out;
}

QString fromCp1251(const QByteArray& bytes) {
    QStringDecoder dec("windows-1251");
    return dec.decode(bytes);
}

bool isCp1251(const QString& text) {
    bool ok = false;
    toCp1251(text, &ok);
    return ok;
}
