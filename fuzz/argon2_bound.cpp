// The costs of "s" and "y" come from the fuzzer's input, and the program lets a stored cost run
// for a minute (ArgonLimits). Every derivation of the program goes through here and is held to
// the costs of the fixture store, so that an input can take the program's whole path without
// the fuzzer's time going into Argon2. Costs at or below the bound are left as they are: the
// fixture's own settings still derive the right key. One thread computes the same hash as four
// (the lanes make the result), without the fuzzer starting threads for every pass.
#include <argon2.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>

namespace {
constexpr uint32_t kMostPasses = 2;
constexpr uint32_t kMostKiB = 256;
} // namespace

extern "C" int argon2_ctx(argon2_context *context, argon2_type type)
{
    using Derivation = int (*)(argon2_context *, argon2_type);
    static const auto library = reinterpret_cast<Derivation>(dlsym(RTLD_NEXT, "argon2_ctx"));
    if (!library)
        std::abort();
    context->t_cost = std::min(context->t_cost, kMostPasses);
    context->m_cost = std::min(context->m_cost, kMostKiB);
    context->threads = 1;
    return library(context, type);
}
