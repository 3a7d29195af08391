// The ucontext flavour of Boost.Context fibers (the sanitizer build uses it,
// since only that flavour tells AddressSanitizer about stack switches) needs
// the per-thread "running context" pointer, which the distribution's
// libboost_context, built for the assembler flavour, does not provide.
#if defined(BOOST_USE_UCONTEXT)

#include <memory>

#include <boost/context/fiber.hpp>

namespace boost::context::detail {

fiber_activation_record*& fiber_activation_record::current() noexcept {
    // The thread's own context, made on first use and freed with the thread.
    thread_local std::unique_ptr<fiber_activation_record> threadContext(new fiber_activation_record());
    thread_local fiber_activation_record* running = threadContext.get();
    return running;
}

} // namespace boost::context::detail

#endif
