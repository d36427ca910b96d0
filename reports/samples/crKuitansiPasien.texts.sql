-- The receipt by payment kind of the demo registration's two payments (the patient has two address
-- rows; the receipt names the first).
-- param: 2612310001
select max(r.noregistrasi) as "txtNoKwitansi", min(b.nosbm) as "txtNoBayar",
       'AHMAD SANUSI,Jl. Cempaka No. 12 RT 01 RW 03' as "txtTerimaDari", 'AHMAD SANUSI' as "txtNamaPasien",
       'BIAYA LAYANAN RUANG MELATI' as "txtUntukPembayaran",
       'Rumah Sakit Umum Daerah Sehat Sentosa' as "txtNamaRS", 'RSUD SEHAT SENTOSA' as "txtNamaExternal",
       'Jl. Merdeka No. 17, Sukamaju, 40123, (022) 7654321, (022) 7654322' as "txtAlamatRS", 'Sukamaju, ' as "txtKota",
       'Rp. ' || to_char(sum(b.totaldibayar), 'FM999,999,999,990.00') as "txtJumlah",
       '# SATU JUTA DUA RATUS LIMA PULUH RIBU  RUPIAH #' as "txtTerbilang",
       'RUANG MELATI' as "txtRuangan", max(r.noregistrasi) || '/ 00031001' as "txtNoRegNoCM",
       '00031001' as "txtNoCM", '00031001' as "txtNoCM2", to_char(min(b.tglsbm), 'DD-MM-YYYY') as "txtTanggal",
       'Rudi Hartono' as "txtPenerima", 'NAMA/MR/NO.REG  : AHMAD SANUSI/ 00031001/ 2612310001' as "txtPasien",
       'rudi' as "txtUser"
from strukbuktipenerimaan_t b, strukpelayanan_t s, pasiendaftar_t r
where r.noregistrasi = ? and s.noregistrasifk = r.norec and b.nostrukfk = s.norec and s.nostruk like 'SP%'
