// A text of a loaded collection: a view of its Windows-1252 bytes, which the
// collection keeps. It owns nothing and is valid only while the collection
// that made it keeps its bytes, that is until the next load: a copy is one
// more view of the same bytes, and `toByteArray()` the way to keep them.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace tirlou {

class TexteEmprunte {
public:
    constexpr TexteEmprunte() noexcept = default;
    // `taille` bytes at `octets`, which someone else keeps alive.
    constexpr TexteEmprunte(const char *octets, qsizetype taille) noexcept
            : d_(taille > 0 ? octets : nullptr), n_(taille > 0 ? taille : 0)
    {
    }

    constexpr operator QByteArrayView() const noexcept { return QByteArrayView(d_, n_); }

    constexpr const char *data() const noexcept { return d_; }
    constexpr const char *constData() const noexcept { return d_; }
    constexpr qsizetype size() const noexcept { return n_; }
    constexpr bool isEmpty() const noexcept { return n_ == 0; }
    constexpr char operator[](qsizetype i) const noexcept { return d_[i]; }
    constexpr const char *begin() const noexcept { return d_; }
    constexpr const char *end() const noexcept { return d_ + n_; }

    // A copy that owns its bytes.
    QByteArray toByteArray() const { return QByteArray(d_, n_); }

    // Byte for byte, with any text of bytes: another view, a QByteArray, a literal.
    friend bool operator==(TexteEmprunte a, QByteArrayView b) noexcept
    {
        return QByteArrayView(a) == b;
    }

private:
    const char *d_ = nullptr;
    qsizetype n_ = 0;
};

} // namespace tirlou
