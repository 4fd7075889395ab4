// An ordered list that owns world objects. Elements are held as GameObject,
// so a list of a class that is only declared can still be built, emptied and
// destroyed; reading an element as T needs T's definition.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "world/objects/game_object.h"

template <class T> class ObjectList {
  public:
    // Allocates a U (T or a class derived from it), appends it and answers it.
    template <class U = T, class... Args> U* emplace(Args&&... args) {
        auto object = std::make_unique<U>(std::forward<Args>(args)...);
        U* raw = object.get();
        T* asT = raw; // U must derive from T
        items_.push_back(std::unique_ptr<GameObject>(asT));
        object.release();
        return raw;
    }
    // Takes ownership of an object made elsewhere.
    template <class U> U* push_back(std::unique_ptr<U> object) {
        U* raw = object.get();
        T* asT = object.release();
        items_.push_back(std::unique_ptr<GameObject>(asT));
        return raw;
    }

    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    T* operator[](size_t i) const { return static_cast<T*>(items_[i].get()); }
    T* front() const { return (*this)[0]; }
    T* back() const { return (*this)[items_.size() - 1]; }
    // The element as its base class (needs no definition of T).
    GameObject* object(size_t i) const { return items_[i].get(); }

    // Destroys the element at i; later elements move down one place.
    void erase(size_t i) { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i)); }
    // Destroys every element, in list order.
    void clear() {
        for (auto& item : items_)
            item.reset();
        items_.clear();
    }
    // Gives up ownership of every element without destroying it.
    void abandon() {
        for (auto& item : items_)
            (void)item.release();
        items_.clear();
    }

    class iterator {
      public:
        using Inner = std::vector<std::unique_ptr<GameObject>>::const_iterator;
        explicit iterator(Inner at) : at_(at) {}
        T* operator*() const { return static_cast<T*>(at_->get()); }
        iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator!=(const iterator& other) const { return at_ != other.at_; }
        bool operator==(const iterator& other) const { return at_ == other.at_; }

      private:
        Inner at_;
    };
    iterator begin() const { return iterator(items_.begin()); }
    iterator end() const { return iterator(items_.end()); }

  private:
    std::vector<std::unique_ptr<GameObject>> items_;
};
