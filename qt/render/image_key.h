// The key of a cached image: the values that decide its pixels, in a fixed
// number of words, built on the stack. Texts and lists of any length (a
// caption, a font's face, a hatch's columns) enter as their length and
// two independent 64-bit hashes of their bytes.
#pragma once

#include <QHashFunctions>
#include <QRect>

#include <array>
#include <cstring>
#include <string_view>

namespace rollumo {

class ImageKey {
public:
    static constexpr int kWords = 28;

    explicit ImageKey(char kind) { add(qint64(kind)); }

    ImageKey& add(qint64 v)
    {
        Q_ASSERT(used_ < kWords);
        words_[static_cast<std::size_t>(used_++)] = v;
        return *this;
    }
    ImageKey& add(double v)
    {
        qint64 bits;
        std::memcpy(&bits, &v, sizeof bits);
        return add(bits);
    }
    ImageKey& add(const QRect& r)
    {
        return add(qint64(r.x())).add(qint64(r.y())).add(qint64(r.width())).add(qint64(r.height()));
    }
    ImageKey& addBytes(const void* data, std::size_t size)
    {
        add(qint64(size));
        add(qint64(qHashBits(data, size, 0)));
        return add(qint64(qHashBits(data, size, 0x9e3779b97f4a7c15u)));
    }
    ImageKey& add(std::string_view s) { return addBytes(s.data(), s.size()); }

    bool operator==(const ImageKey& o) const { return used_ == o.used_ && words_ == o.words_; }
    friend size_t qHash(const ImageKey& k, size_t seed = 0) noexcept
    {
        return qHashBits(k.words_.data(), sizeof(qint64) * static_cast<std::size_t>(k.used_), seed);
    }

private:
    std::array<qint64, kWords> words_{};
    int used_ = 0;
};

} // namespace rollumo
