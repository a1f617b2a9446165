// Calls every export through the C# declarations of docs/windows.md (compiled in
// beside this file by csharp_docs.py) and prints, per movie, one JSON
// object with everything the calls wrote; csharp_docs.py compares it with
// the tool's JSON.  Each narrow call is made through its W twin as well, and
// "WideSame" says whether the twin wrote the same.
using System;
using System.Text;

static class DocsCheck
{
    static string Hex(byte[] b, int n)
    {
        var s = new StringBuilder();
        for (int i = 0; i < n; i++) s.Append(b[i].ToString("x2"));
        return s.ToString();
    }

    static unsafe string InfoJson(int status, ShootingInfo i)
    {
        var artist = new byte[14];
        for (int k = 0; k < 14; k++) artist[k] = i.Artist[k];
        return string.Format(
            "\"InfoStatus\": {0}, \"Date\": [{1}, {2}, {3}, {4}, {5}, {6}], " +
            "\"LatitudeRef\": {7}, \"Latitude\": [{8}, {9}, {10}, {11}, {12}, {13}], " +
            "\"LongitudeRef\": {14}, \"Longitude\": [{15}, {16}, {17}, {18}, {19}, {20}], " +
            "\"Artist\": \"{21}\"",
            status, i.Year, i.Month, i.Day, i.Hour, i.Minute, i.Second,
            i.LatitudeRef, i.LatDegNum, i.LatDegDen, i.LatMinNum, i.LatMinDen, i.LatSecNum,
            i.LatSecDen, i.LongitudeRef, i.LonDegNum, i.LonDegDen, i.LonMinNum, i.LonMinDen,
            i.LonSecNum, i.LonSecDen, Hex(artist, 14));
    }

    static string Comment(string path, bool wide)
    {
        short code = -1;
        var text = new byte[AviMemo.CommentCap];
        int r = wide ? AviMemo.GetAVIMemoFileW(path, ref code, text)
                     : AviMemo.GetAVIMemoFile(path, ref code, text);
        return string.Format("\"CommentResult\": {0}, \"CommentCode\": {1}, \"Comment\": \"{2}\"",
                             r, code, Hex(text, text.Length));
    }

    static string Info(string path, bool wide)
    {
        var info = new ShootingInfo();
        int status = wide ? AviMemo.GetAVIMemoFileInfoW(path, ref info)
                          : AviMemo.GetAVIMemoFileInfo(path, ref info);
        return InfoJson(status, info);
    }

    static string Root(string path, bool wide, bool ex, out ushort count)
    {
        ushort itemCount = 0, t1 = 0, t2 = 0;
        short code = -1;
        var text1 = new byte[AviMemo.MemoTextCap];
        var text2 = new byte[AviMemo.MemoTextCap];
        var entries = new MemoItemEntry[AviMemo.MaxItemEntries];
        int r;
        if (ex)
            r = wide ? AviMemo.GetAVIZMetaRootFileExW(path, ref itemCount, ref code, ref t1, text1,
                                                      ref t2, text2, entries, (uint)entries.Length)
                     : AviMemo.GetAVIZMetaRootFileEx(path, ref itemCount, ref code, ref t1, text1,
                                                     ref t2, text2, entries, (uint)entries.Length);
        else
            r = wide ? AviMemo.GetAVIZMetaRootFileW(path, ref itemCount, ref code, ref t1, text1,
                                                    ref t2, text2, entries)
                     : AviMemo.GetAVIZMetaRootFile(path, ref itemCount, ref code, ref t1, text1,
                                                   ref t2, text2, entries);
        count = itemCount;
        var s = new StringBuilder();
        s.AppendFormat("\"RootResult\": {0}, \"ItemCount\": {1}, \"MemoCode\": {2}, " +
                       "\"Text1\": \"{3}\", \"Text2\": \"{4}\", \"Entries\": [",
                       r, itemCount, code, Hex(text1, Math.Min((int)t1, text1.Length)),
                       Hex(text2, Math.Min((int)t2, text2.Length)));
        for (int k = 0; k < itemCount; k++)
            s.AppendFormat("{0}[{1}, {2}]", k == 0 ? "" : ", ", entries[k].Primary,
                           entries[k].Secondary);
        s.Append("]");
        return s.ToString();
    }

    // The chain from each item, split into its strings by GetAVIZMetaStringInfo.
    static string Chains(string path, bool wide, bool ex, ushort count)
    {
        var s = new StringBuilder("\"Chains\": {");
        for (ushort first = 1; first <= count && first <= 32; first++)
        {
            ushort item = first, fields = 0;
            var buffer = new byte[4096];
            uint length = (uint)buffer.Length;
            var offsets = new uint[AviMemo.MaxFieldOffsets];
            int r;
            if (ex)
                r = wide ? AviMemo.GetAVIZMetaRootFileBCExW(path, ref item, ref fields, buffer,
                                                            ref length, offsets, (uint)offsets.Length)
                         : AviMemo.GetAVIZMetaRootFileBCEx(path, ref item, ref fields, buffer,
                                                           ref length, offsets, (uint)offsets.Length);
            else
                r = wide ? AviMemo.GetAVIZMetaRootFileBCW(path, ref item, ref fields, buffer,
                                                          ref length, offsets)
                         : AviMemo.GetAVIZMetaRootFileBC(path, ref item, ref fields, buffer,
                                                         ref length, offsets);
            s.AppendFormat("{0}\"{1}\": {{\"Result\": {2}, \"FieldCount\": {3}, \"Strings\": [",
                           first == 1 ? "" : ", ", first, r, fields);
            ushort blockLength = (ushort)Math.Min(length, 65535u);
            for (ushort k = 1; k <= fields; k++)
            {
                ushort index = k, stringLength = 0;
                var dest = new byte[4096];
                if (AviMemo.GetAVIZMetaStringInfo(buffer, ref blockLength, ref index, dest,
                                                  ref stringLength) == AviMemo.NoString)
                    break;
                s.AppendFormat("{0}\"{1}\"", k == 1 ? "" : ", ", Hex(dest, stringLength));
            }
            s.Append("]}");
        }
        s.Append("}");
        return s.ToString();
    }

    static string Everything(string path, bool wide)
    {
        ushort count, countEx;
        string root = Root(path, wide, false, out count);
        string rootEx = Root(path, wide, true, out countEx);
        string chains = Chains(path, wide, false, count);
        string chainsEx = Chains(path, wide, true, count);
        return Comment(path, wide) + ", " + Info(path, wide) + ", " + root + ", " + chains +
               (root == rootEx && chains == chainsEx ? "" : ", \"ExDiffers\": true");
    }

    static int Main(string[] args)
    {
        Console.WriteLine("[");
        for (int n = 0; n < args.Length; n++)
        {
            string narrow = Everything(args[n], false);
            string wide = Everything(args[n], true);
            Console.WriteLine("{{\"Path\": \"{0}\", \"WideSame\": {1}, {2}}}{3}",
                              args[n].Replace("\\", "\\\\").Replace("\"", "\\\""),
                              narrow == wide ? "true" : "false", narrow,
                              n + 1 < args.Length ? "," : "");
        }
        Console.WriteLine("]");
        return 0;
    }
}
