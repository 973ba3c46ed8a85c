/* uint32_t kespCallStdcall(const void* fn, const uint32_t* args, uint32_t count,
 *                          int32_t* stackDelta)
 * Calls fn with count 32-bit arguments pushed right to left and reports how far the stack
 * pointer ended from where it was before the arguments were pushed: 0 when the callee
 * removed exactly its arguments, as the Windows API convention requires. */
#if defined(_WIN32)
#define SYMBOL _kespCallStdcall
#else
#define SYMBOL kespCallStdcall
    .section .note.GNU-stack,"",@progbits
#endif
    .text
    .globl SYMBOL
SYMBOL:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl 12(%ebp), %esi
    movl 16(%ebp), %ecx
    /* Keep the 16-byte alignment the callee's code assumes at the call. */
    leal (,%ecx,4), %eax
    movl %esp, %edi
    subl %eax, %edi
    andl $-16, %edi
    addl %eax, %edi
    movl %edi, %esp
1:  testl %ecx, %ecx
    jz 2f
    pushl -4(%esi,%ecx,4)
    decl %ecx
    jmp 1b
2:  call *8(%ebp)
    movl %esp, %ecx
    subl %edi, %ecx
    leal -12(%ebp), %esp
    movl 20(%ebp), %edx
    movl %ecx, (%edx)
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
