#include "t04image.h"

void T04Image::clearRecords() {
    for (ChannelRecord& r : records)
        r.clear();
}

bool T04Image::operator==(const T04Image& o) const {
    return records == o.records && panel == o.panel && attachedSystem == o.attachedSystem &&
           mirdanFlags == o.mirdanFlags;
}

namespace T04Map {

bool storeSerialRead(T04Image& image, int address, quint8 data) {
    if (address < 0 || address > SerialReadLast)
        return false;
    if (address < T04Image::RecordBytes)
        image.records[static_cast<size_t>(address / ChannelRecord::Size)].setByte(
            address % ChannelRecord::Size, data);
    else
        image.panel[static_cast<size_t>(address - T04Image::RecordBytes)] = data;
    return true;
}

quint8 serialReadByte(const T04Image& image, int address) {
    if (address < 0 || address > SerialReadLast)
        return 0;
    if (address < T04Image::RecordBytes)
        return image.records[static_cast<size_t>(address / ChannelRecord::Size)].byte(
            address % ChannelRecord::Size);
    return image.panel[static_cast<size_t>(address - T04Image::RecordBytes)];
}

QByteArray udpBlock(const T04Image& image, int n) {
    if (n >= 0 && n < T04Image::RecordCount)
        return image.records[static_cast<size_t>(n)].toByteArray();
    if (n == UdpPanelBlock)
        return QByteArray(reinterpret_cast<const char*>(image.panel.data()), T04Image::PanelSize);
    return {};
}

bool storeUdpBlock(T04Image& image, int n, const QByteArray& data) {
    if (n >= 0 && n < T04Image::RecordCount) {
        if (data.size() != ChannelRecord::Size)
            return false;
        image.records[static_cast<size_t>(n)].assign(data);
        return true;
    }
    if (n == UdpPanelBlock && data.size() == T04Image::PanelSize) {
        for (int k = 0; k < T04Image::PanelSize; ++k)
            image.panel[static_cast<size_t>(k)] = static_cast<quint8>(data[k]);
        return true;
    }
    return false;
}

} // namespace T04Map
