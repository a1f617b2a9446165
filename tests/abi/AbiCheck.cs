// Reads every path of a list through the C# declarations of docs/abi.md
// (compiled in beside this file by abi_docs.py) and prints three lines for
// each: ReadJson as the page has it, ReadJson from a buffer of one byte
// (so that it has to ask again), and the narrow function with the path in
// UTF-8, no buffer first and then one of the size it asked for.
using System;
using System.IO;
using System.Text;

static class AbiCheck
{
    static string Narrow(string path)
    {
        byte[] p = Encoding.UTF8.GetBytes(path + "\0");
        ulong needed = (ulong)AvimemoRead.AvimemoReadJson(p, null, UIntPtr.Zero);
        if (needed < 2) return "no size: " + needed;
        var buffer = new byte[needed];
        ulong again = (ulong)AvimemoRead.AvimemoReadJson(p, buffer, new UIntPtr((uint)needed));
        if (again != needed) return "asked for " + needed + ", then " + again;
        if (buffer[needed - 2] != (byte)'\n' || buffer[needed - 1] != 0)
            return "no line feed and NUL at the end";
        return Encoding.UTF8.GetString(buffer, 0, (int)needed - 2);
    }

    static void Main(string[] args)
    {
        var output = Console.OpenStandardOutput();
        foreach (string path in File.ReadAllLines(args[0], new UTF8Encoding(false)))
        {
            foreach (string line in new[] { AvimemoRead.ReadJson(path),
                                            AvimemoRead.ReadJson(path, 1), Narrow(path) })
            {
                byte[] bytes = Encoding.UTF8.GetBytes(line + "\n");
                output.Write(bytes, 0, bytes.Length);
            }
        }
        output.Flush();
    }
}
