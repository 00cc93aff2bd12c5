// engine/core/living_set.h — TLivingSet, the living objects of one kind, so that
// code holding no reference to them can reach them all (a completion wakes
// every dispatcher, the end of a download every scheduler). An object joins
// in its constructor and leaves in its destructor, before it stops.
//
//   TLivingSet<TThreadDownload>& Living() { static TLivingSet<TThreadDownload> s; return s; }
//   Living().Add(this);                                      // constructor
//   Living().ForEach([](TThreadDownload& d) { d.NotifyQueueChanged(); });
//   Living().Remove(this);                                   // destructor
//
// ForEach holds the set's lock while it calls: the call must not create or
// destroy an object of the kind.
#pragma once

#include <mutex>
#include <set>

namespace ks {

template <class T> class TLivingSet {
public:
    void Add(T* object)
    {
        std::lock_guard lock(m_mutex);
        m_living.insert(object);
    }

    void Remove(T* object)
    {
        std::lock_guard lock(m_mutex);
        m_living.erase(object);
    }

    template <class Fn> void ForEach(Fn&& fn)
    {
        std::lock_guard lock(m_mutex);
        for (T* object : m_living)
            fn(*object);
    }

private:
    std::mutex m_mutex;
    std::set<T*> m_living;
};

} // namespace ks
