// A value shared between threads and written whole: relaxed atomic loads and stores.
#pragma once

#include <atomic>

// Engine settings are single values that other threads replace while the audio thread
// reads them; no ordering is needed, only that no read sees half a write.
template <typename T>
class Relaxed {
public:
    Relaxed(T initial = T()) : value(initial) {}
    Relaxed(const Relaxed&) = delete;
    Relaxed& operator=(const Relaxed&) = delete;

    operator T() const { return value.load(std::memory_order_relaxed); }
    Relaxed& operator=(T next)
    {
        value.store(next, std::memory_order_relaxed);
        return *this;
    }

private:
    std::atomic<T> value;
};

// A relaxed atomic store into a field of a plain record (a program, which must keep its
// byte layout), for records that several threads write.
template <typename T>
inline void storeRelaxed(T& slot, T value)
{
    __atomic_store(&slot, &value, __ATOMIC_RELAXED);
}

// The matching relaxed atomic load from a field of a plain record.
template <typename T>
inline T loadRelaxed(const T& slot)
{
    T value;
    __atomic_load(&slot, &value, __ATOMIC_RELAXED);
    return value;
}
