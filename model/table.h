// A table of records indexed from 0: the titles or the entries of a
// collection.
//
// A header can announce 32,768 records in a file of a few bytes. The records
// the file does not hold are empty, and a table stores none of them: it keeps
// the records read, and every index past them reads as the empty record. So
// a damaged header costs no memory, while every loop over the announced
// indexes still works.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include <QVector>

namespace tirlou {

template <class T> class Table {
public:
    Table() = default;
    Table(std::initializer_list<T> records) : stockes_(records), taille_(stockes_.size()) { }
    Table(const QVector<T> &records) : stockes_(records), taille_(records.size()) { }
    // `taille` empty records, none stored yet; room for `place` of them to be
    // written without the storage growing step by step.
    Table(qsizetype taille, qsizetype place) : taille_(taille)
    {
        stockes_.reserve(std::min(taille, place));
    }

    qsizetype size() const { return taille_; }
    bool isEmpty() const { return taille_ == 0; }
    // Records `0 .. Stockes() - 1` are kept; the others are empty.
    qsizetype Stockes() const { return stockes_.size(); }

    const T &operator[](qsizetype i) const
    {
        return i >= 0 && i < stockes_.size() ? stockes_[i] : Vide();
    }
    T value(qsizetype i) const { return i >= 0 && i < taille_ ? (*this)[i] : T(); }
    const T &first() const { return (*this)[0]; }
    const T &last() const { return (*this)[taille_ - 1]; }

    // Record `i` to write into: the records before it are stored (empty)
    // first. Reading never stores anything.
    T &Ecrire(qsizetype i)
    {
        while (stockes_.size() <= i)
            stockes_.append(T());
        return stockes_[i];
    }
    void append(const T &t)
    {
        Ecrire(taille_) = t;
        ++taille_;
    }
    Table &operator<<(const T &t)
    {
        append(t);
        return *this;
    }
    Table &operator<<(const Table &autre)
    {
        for (const T &t : autre)
            append(t);
        return *this;
    }
    void clear()
    {
        stockes_.clear();
        taille_ = 0;
    }
    // Keeps the first `taille` records.
    void resize(qsizetype taille)
    {
        if (stockes_.size() > taille)
            stockes_.resize(taille);
        taille_ = taille;
    }

    // Every record, the empty ones too.
    QVector<T> mid(qsizetype debut, qsizetype longueur) const
    {
        QVector<T> v;
        for (qsizetype i = debut; i < std::min(taille_, debut + longueur); ++i)
            v.append((*this)[i]);
        return v;
    }
    // Every record as a vector, the empty ones too: a copy of the whole table.
    explicit operator QVector<T>() const { return mid(0, taille_); }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = qsizetype;
        using pointer = const T *;
        using reference = const T &;
        const_iterator(const Table *t, qsizetype i) : t_(t), i_(i) { }
        const T &operator*() const { return (*t_)[i_]; }
        const T *operator->() const { return &(*t_)[i_]; }
        const_iterator &operator++()
        {
            ++i_;
            return *this;
        }
        bool operator==(const const_iterator &o) const { return i_ == o.i_; }
        bool operator!=(const const_iterator &o) const { return i_ != o.i_; }

    private:
        const Table *t_;
        qsizetype i_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, taille_}; }

private:
    static const T &Vide()
    {
        static const T vide;
        return vide;
    }

    QVector<T> stockes_;
    qsizetype taille_ = 0;
};

} // namespace tirlou
