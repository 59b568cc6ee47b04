// A table of records indexed from 0: the titles or the entries of a
// collection.
//
// A header can announce 32,768 records in a file of a few bytes. The records
// the file does not hold are empty, and a table stores none of them: it keeps
// the records read, and every index past them reads as the empty record. So
// a damaged header costs no memory, while every loop over the announced
// indexes still works.
//
// Records are kept in their stored form (model/stockage.h) and unfolded when
// read: `t[i]` is a `Titre` or a `Generique` made on the spot, whose texts
// are views of the collection's bytes. A record added by hand has its bytes
// copied into the table, as a file would hold them, and is read back from
// there as the reader reads a file's.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include <QByteArray>
#include <QList>
#include <QVector>

#include "model/stockage.h"

namespace tirlou {

template <class T> class Table {
public:
    using Stocke = typename Stockage<T>::Stocke;
    using Libre = typename Stockage<T>::Libre;

    Table() = default;
    Table(std::initializer_list<Libre> records)
    {
        for (const Libre &r : records)
            append(r);
    }
    Table(const QVector<Libre> &records)
    {
        for (const Libre &r : records)
            append(r);
    }
    Table(const QVector<T> &records)
    {
        for (const T &r : records)
            append(r);
    }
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

    T operator[](qsizetype i) const { return Deplier(Enregistrement(i)); }
    T value(qsizetype i) const { return (*this)[i]; }
    T first() const { return (*this)[0]; }
    T last() const { return (*this)[taille_ - 1]; }
    // Record `i` as stored; the empty one past the stored records.
    const Stocke &Enregistrement(qsizetype i) const
    {
        return i >= 0 && i < stockes_.size() ? stockes_[i] : Vide();
    }

    // Record `i` to write into: the records before it are stored (empty)
    // first. Reading never stores anything.
    Stocke &Ecrire(qsizetype i)
    {
        while (stockes_.size() <= i)
            stockes_.append(Stocke());
        return stockes_[i];
    }
    // A copy of `t`, bytes and all, as record `i` (one of the announced
    // ones), or as the next record.
    void Placer(qsizetype i, const T &t)
    {
        QByteArray octets;
        Coder(octets, t);
        propres_.append(octets);
        Ecrire(i) = Relire(QByteArrayView(propres_.last()), static_cast<const T *>(nullptr));
    }
    void Placer(qsizetype i, const Libre &t) { Placer(i, static_cast<T>(t)); }
    void append(const T &t)
    {
        Placer(taille_, t);
        ++taille_;
    }
    void append(const Libre &t) { append(static_cast<T>(t)); }
    Table &operator<<(const T &t)
    {
        append(t);
        return *this;
    }
    Table &operator<<(const Libre &t)
    {
        append(t);
        return *this;
    }
    Table &operator<<(const Table &autre)
    {
        for (qsizetype i = 0; i < autre.size(); ++i)
            append(autre[i]);
        return *this;
    }
    void clear()
    {
        stockes_.clear();
        propres_.clear();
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
    // Every record as a vector, the empty ones too.
    explicit operator QVector<T>() const { return mid(0, taille_); }

    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = T;
        using difference_type = qsizetype;
        using reference = T;
        const_iterator(const Table *t, qsizetype i) : t_(t), i_(i) { }
        T operator*() const { return (*t_)[i_]; }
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
    static const Stocke &Vide()
    {
        static const Stocke vide;
        return vide;
    }

    QVector<Stocke> stockes_;
    // The bytes of the records added by hand, one array each: never changed
    // once made, so that copies of the table share them safely.
    QList<QByteArray> propres_;
    qsizetype taille_ = 0;
};

} // namespace tirlou
